#!/usr/bin/env bash
# The program end to end under a real X server: a run placed with the mouse in Vector and Trail
# mode, Suspend and Resume, Terminate and Create, the Setup dialog from the keyboard, Exit.
#   end_to_end_test.sh PROGRAM XWD_PIXELS OUTPUT_DIR
# Fails (never skips) when Xvfb, xdotool or xwd is missing.
set -u
program=$1
pixels=$2
output=$3
mkdir -p "$output"
work=$(mktemp -d)
xvfb_pid=
app_pid=

fail() {
    echo "end-to-end: FAILED: $*" >&2
    [ -f "$work/app.log" ] && sed 's/^/  program: /' "$work/app.log" >&2
    exit 1
}
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb xdotool xwd; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (the set-up step installs it)"
done

# A display of our own: Xvfb picks a free number and writes it to the descriptor.
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM
# A Wayland socket that no compositor serves: the program falls back to X11.
export WAYLAND_DISPLAY="$work/no-compositor"

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --name '^Astrelon$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no window titled Astrelon appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "end-to-end: window $window at $X,$Y, $WIDTH x $HEIGHT"
sleep 0.5

# A rectangle well inside the view, in screen coordinates.
view_x=$((X + 20)) view_y=$((Y + 100)) view_w=$((WIDTH - 40)) view_h=$((HEIGHT - 140))

shot() { # shot NAME [PNG]: screen dump of the view's rectangle, prints lit= and sum=
    xwd -root -silent >"$work/$1.xwd" || fail "xwd failed"
    "$pixels" "$work/$1.xwd" "$view_x" "$view_y" "$view_w" "$view_h" ${2:+"$2"} ||
        fail "cannot read the dump $1"
}
lit_of() { sed -n 's/^lit=\([0-9]*\) .*/\1/p' <<<"$1"; }
sum_of() { sed -n 's/.*sum=\([0-9a-f]*\)$/\1/p' <<<"$1"; }
click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.2; }
drag() { # drag X Y DX DY: a vector placement
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    xdotool mousemove --window "$window" $(($1 + $3 / 2)) $(($2 + $4 / 2))
    xdotool mousemove --window "$window" $(($1 + $3)) $(($2 + $4)) mouseup 1
    sleep 0.2
}
type_into_box() { # type_into_box X Y TEXT: replace a toolbar box's text
    click_at "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 20 "$3"
    sleep 0.2
}
menu() { # menu LETTER ITEM_LETTER: a menu command through its access keys
    xdotool mousemove --window "$window" 400 300
    xdotool key "alt+$1"
    sleep 0.8
    xdotool key "$2"
    sleep 0.5
}
alive() { kill -0 "$app_pid" 2>/dev/null; }
changed_from() { # changed_from SUM NAME: waits up to 5 s for the view to differ from SUM
    local now
    for _ in $(seq 25); do
        now=$(shot "$2")
        [ "$(sum_of "$now")" != "$1" ] && { echo "$now"; return 0; }
        sleep 0.2
    done
    echo "$now"
    return 1
}

setup() { # setup TABS TEXT: Setup from the keyboard; the focus starts on OK, TABS reach a field
    menu c s
    for _ in $(seq "$1"); do xdotool key Tab; done
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Return
    sleep 0.4
}

# A tenth of the default time step between frames, so that the particles stay in the view for
# a few seconds rather than a fraction of one.
setup 5 0.0001

# The toolbar: "Vector mode" in the placement box, "Trail mode" in the draw-mode box.
type_into_box 260 36 "Vector mode"
type_into_box 375 36 "Trail mode"

# Ten particles, the default target, each with a velocity dragged out of it.
points="150 200 250 260 350 320 450 240 550 300 300 420 420 470 520 420 620 220 200 340"
set -- $points
while [ $# -ge 2 ]; do
    drag "$1" "$2" 6 -4
    shift 2
done
sleep 1
first=$(shot running1)
changed_from "$(sum_of "$first")" running2 >/dev/null || fail "the run does not draw"
sleep 0.5
second=$(shot running3)
# The whole window, for the guide's picture of a run in Trail mode.
"$pixels" "$work/running3.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT" "$output/trail_screenshot.png" >/dev/null
echo "end-to-end: running: $first / $second"
[ "$(lit_of "$second")" -ge "$(lit_of "$first")" ] || fail "the trails do not accumulate"
[ "$(lit_of "$second")" -gt 100 ] || fail "too little drawn: $second"

menu s s # Simulation, Suspend
held1=$(shot suspended1)
sleep 0.7
held2=$(shot suspended2)
[ "$(sum_of "$held1")" = "$(sum_of "$held2")" ] || fail "the picture moves while suspended"
menu s r # Simulation, Resume
changed_from "$(sum_of "$held2")" resumed >/dev/null || fail "the run does not go on after Resume"

menu s t # Simulation, Terminate
# A frame waiting for the draw-mode box cannot see the stop request while the interface thread
# sleeps in Terminate's waits: the run is then ended by force after 1.1 s.
for _ in $(seq 25); do
    cleared=$(shot terminated "$output/terminated.png")
    [ "$(lit_of "$cleared")" = 0 ] && break
    sleep 0.2
done
[ "$(lit_of "$cleared")" = 0 ] || fail "the view is not black after Terminate: $cleared"
menu s c # Simulation, Create

setup 2 3 # "Number of particles"
set -- 200 250 400 300 600 260
while [ $# -ge 2 ]; do
    drag "$1" "$2" 4 6
    shift 2
done
sleep 0.8
again1=$(shot second_run1)
changed_from "$(sum_of "$again1")" second_run2 >/dev/null || fail "three particles do not start a run"

menu f e # File, Exit
for _ in $(seq 50); do
    alive || break
    sleep 0.1
done
alive && fail "the program did not end after Exit"
wait "$app_pid"
status=$?
app_pid=
[ "$status" = 0 ] || fail "exit status $status"
echo "end-to-end: passed"
