#!/usr/bin/env bash
# A Slurm job array over a list of scenarios: task I runs astrelon-batch on the list's line I and
# writes OUTDIR/NAME.csv (NAME: the scenario's file name without .scn), and its standard error,
# the run's summary line, to OUTDIR/NAME.log.
#
#   ls "$PWD"/sweep/*.scn > sweep.list
#   sbatch --array=1-"$(wc -l < sweep.list)" tools/sweep/slurm_sweep.sh sweep.list out [--max-frames N]
#
# Options after OUTDIR go to astrelon-batch. ASTRELON_BATCH names the program (default:
# astrelon-batch on the PATH of the compute node). A CSV appears only once its run has ended
# well: a task that fails or is cancelled leaves at most NAME.csv.part.
#SBATCH --job-name=astrelon-sweep
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=slurm-%A_%a.out
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: sbatch --array=1-N slurm_sweep.sh LIST OUTDIR [astrelon-batch options]" >&2
    exit 2
fi
list=$1
outdir=$2
shift 2
task=${SLURM_ARRAY_TASK_ID:?"slurm_sweep.sh: SLURM_ARRAY_TASK_ID is not set (submit with sbatch --array=1-N)"}

scenario=$(sed -n "${task}p" "$list")
if [ -z "$scenario" ]; then
    echo "slurm_sweep.sh: $list has no line $task" >&2
    exit 2
fi
name=$(basename "$scenario" .scn)
mkdir -p "$outdir"
"${ASTRELON_BATCH:-astrelon-batch}" "$scenario" "$@" >"$outdir/$name.csv.part" 2>"$outdir/$name.log"
mv "$outdir/$name.csv.part" "$outdir/$name.csv"
