#!/usr/bin/env bash
# A sweep of 16 scenarios through GNU parallel on all cores: every output must be byte for byte
# the output of the same run done alone, and the job log must show 16 successes. The Slurm
# array script, run as its tasks would run, must give the same files too.
#   sweep_check.sh BATCH_PROGRAM SOURCE_DIR SCRATCH_DIR
set -euo pipefail

batch=$1
source_dir=$2
scratch=$3

if ! command -v parallel >/dev/null 2>&1 || ! parallel --version 2>/dev/null | grep -q '^GNU parallel'; then
    echo "sweep_check: GNU parallel is missing (the Debian package 'parallel'; make setup installs it)" >&2
    exit 1
fi

rm -rf "$scratch"
mkdir -p "$scratch/out" "$scratch/alone" "$scratch/slurm"

# Three bodies close enough for the step factor to change every frame's positions.
cat >"$scratch/trio.scn" <<'SCN'
set OutputInterval 0.001
set Duration 10
particle 400 300 0 0 1e8 Yellow
particle 460 300 0 -1200 1e6 Cyan
particle 330 290 300 900 1e6
SCN

values=()
for k in $(seq 1 16); do
    values+=("$(printf '0.%03d' "$k")") # 0.001 to 0.016
done
python3 "$source_dir/tools/sweep/make_sweep.py" "$scratch/trio.scn" "$scratch/scn" StepFactor \
    "${values[@]}" >"$scratch/list"
[ "$(wc -l <"$scratch/list")" -eq 16 ] || { echo "sweep_check: make_sweep.py wrote no 16 files" >&2; exit 1; }

parallel --will-cite --joblog "$scratch/joblog" --halt soon,fail=1 \
    "$batch" {} --max-frames 400 '>' "$scratch/out/{/.}.csv" '2>' "$scratch/out/{/.}.log" \
    :::: "$scratch/list"

successes=$(awk -F'\t' 'NR > 1 && $7 == 0 && $8 == 0' "$scratch/joblog" | wc -l)
if [ "$successes" -ne 16 ]; then
    echo "sweep_check: the job log shows $successes successes of 16:" >&2
    cat "$scratch/joblog" >&2
    exit 1
fi

failed=0
while read -r scenario; do
    name=$(basename "$scenario" .scn)
    "$batch" "$scenario" --max-frames 400 >"$scratch/alone/$name.csv" 2>/dev/null
    cmp "$scratch/alone/$name.csv" "$scratch/out/$name.csv" || failed=1
done <"$scratch/list"
[ "$failed" -eq 0 ] || { echo "sweep_check: a run in the sweep differs from the same run alone" >&2; exit 1; }

# The sweep must sweep: each step factor gives different positions.
distinct=$(md5sum "$scratch"/alone/*.csv | cut -d" " -f1 | sort -u | wc -l)
[ "$distinct" -eq 16 ] || { echo "sweep_check: only $distinct of 16 outputs differ" >&2; exit 1; }

# The Slurm array's tasks 1 and 16, run here as Slurm would run them.
for task in 1 16; do
    SLURM_ARRAY_TASK_ID=$task ASTRELON_BATCH=$batch \
        bash "$source_dir/tools/sweep/slurm_sweep.sh" "$scratch/list" "$scratch/slurm" --max-frames 400
    name=$(basename "$(sed -n "${task}p" "$scratch/list")" .scn)
    cmp "$scratch/alone/$name.csv" "$scratch/slurm/$name.csv"
done

echo "sweep_check: 16 runs through GNU parallel, each identical to the run alone"
rm -rf "$scratch"
