#!/usr/bin/env bash
# Checks under a virtual X server that what the program draws into its view reaches the screen
# right after start-up, without any resize: placed particles show as red balls at the click
# points, and once the tenth placement starts the run, its frames keep changing the view.
#
#   tools/xvfb_view_check.sh [build-folder]    (default: build)
#
# Exit status: 0 when both checks pass, 1 when one fails, 77 when a needed tool is missing.
# Screenshots of the last attempt stay in $XVFB_CHECK_DIR (default: a new temporary folder).
set -uo pipefail

if [ "${1:-}" != "--inside" ]; then
    build=${1:-build}
    program=$(cd "$build" 2>/dev/null && pwd)/shell/astrelon
    if [ ! -x "$program" ]; then
        echo "no program at $build/shell/astrelon" >&2
        exit 1
    fi
    for tool in xvfb-run xdotool xwd convert compare; do
        if ! command -v "$tool" > /dev/null; then
            echo "skipped: $tool is not installed" >&2
            exit 77
        fi
    done
    export XVFB_CHECK_DIR=${XVFB_CHECK_DIR:-$(mktemp -d)}
    mkdir -p "$XVFB_CHECK_DIR"
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside "$program"
fi

program=$2
shots=$XVFB_CHECK_DIR
# On the virtual X server even from a Wayland session, where the program would choose Wayland.
unset WAYLAND_DISPLAY
"$program" > "$shots/program.out" 2>&1 &
pid=$!
trap 'kill "$pid" 2> /dev/null; wait "$pid" 2> /dev/null' EXIT

window=""
for _ in $(seq 50); do
    window=$(xdotool search --name '^Astrelon$' 2> /dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.2
done
if [ -z "$window" ]; then
    echo "FAIL: the main window did not appear" >&2
    exit 1
fi
sleep 1 # the first layout and paint are done
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y: the window's screen origin

shot() { xwd -root -silent | convert xwd:- "$shots/$1.png"; }

# Red pixels of the 9x9 square around a screen point; a ball shows about 40 of them.
red_around() {
    convert "$shots/$1.png" -crop "9x9+$(($2 - 4))+$(($3 - 4))" +repage \
        -fx 'r > 0.5 && g < 0.3 && b < 0.3 ? 1 : 0' -format '%[fx:round(mean * 81)]' info:
}

# Points of the view in window coordinates, well below the menu bar and the toolbar.
points=("200 200" "300 250" "400 300" "500 220" "350 400" "250 350" "450 450" "550 350"
    "600 250" "380 180")
status=0

for point in "${points[@]:0:3}"; do
    xdotool mousemove --window "$window" $point click 1
    sleep 0.1
done
sleep 0.3
shot placed
for point in "${points[@]:0:3}"; do
    read -r px py <<< "$point"
    count=$(red_around placed $((X + px)) $((Y + py)))
    if [ "$count" -lt 20 ]; then
        echo "FAIL: no ball at the click point ($px, $py) of the window ($count red pixels)"
        status=1
    fi
done

for point in "${points[@]:3}"; do
    xdotool mousemove --window "$window" $point click 1
    sleep 0.1
done
changes=0
shot run0
for frame in 1 2 3 4 5; do
    sleep 0.06
    shot "run$frame"
    difference=$(compare -metric AE "$shots/run$((frame - 1)).png" "$shots/run$frame.png" null: 2>&1)
    [ "${difference%% *}" != "0" ] && changes=$((changes + 1))
done
if [ "$changes" -lt 2 ]; then
    echo "FAIL: the run's frames did not reach the screen ($changes of 5 screenshots changed)"
    status=1
fi

[ "$status" -eq 0 ] && echo "PASS: placements and the run's frames are shown (screenshots in $shots)"
exit "$status"
