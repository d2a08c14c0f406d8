#!/usr/bin/env bash
# The program end to end under a real X server: a run placed with the mouse in Vector and Trail
# mode, Suspend and Resume, Terminate (timed) and Create, the Setup dialog from the keyboard and
# the keyboard still at work after it, Exit. MODE "openbox" runs the same under that window
# manager; "hidpi" starts the program at scale 2 and checks that a placed picture is magnified
# without smoothing.
# Then a scenario opened from the File menu in the file dialog (Yes to the question that comes
# first), the view saved as a picture, the program started with a scenario and with a
# missing one (its box closed, or SIGTERM while it is shown), with a named pipe, and its main
# window destroyed by another client.
#   end_to_end_test.sh PROGRAM XWD_PIXELS OUTPUT_DIR [plain|openbox|hidpi] SCENARIO
# Fails (never skips) when Xvfb, xdotool, xwd or (for its mode) openbox is missing.
set -u
program=$1
pixels=$2
output=$3
mode=${4:-plain}
scenario=$5
mkdir -p "$output"
TEST_NAME=end-to-end
source "$(dirname "$0")/x_session.sh"

require_tools Xvfb xdotool xwd
[ "$mode" = openbox ] && require_tools openbox

screen=1024x768x24
[ "$mode" = hidpi ] && screen=2048x1536x24
# No reset when the last client leaves: the program is started again right after File Exit.
start_xvfb "$screen" -noreset
if [ "$mode" = openbox ]; then
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    sleep 1
fi
[ "$mode" = hidpi ] && export QT_SCALE_FACTOR=2

window_named() { # window_named TITLE: waits up to 20 s for a visible window of that title
    local found=
    for _ in $(seq 200); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$found" ] && break
        sleep 0.1
    done
    echo "$found"
}
start_program() { # start_program [ARGUMENT]: the program, and its main window found
    "$program" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    window=$(window_named Astrelon)
    [ -n "$window" ] || fail "no window titled Astrelon appeared (started with: $*; windows:" \
        "$(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' ',')" \
        "alive: $(alive && echo yes || echo no))"
}

start_program
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "end-to-end ($mode): window $window at $X,$Y, $WIDTH x $HEIGHT"
sleep 0.5

# A rectangle well inside the view, in screen coordinates.
view_x=$((X + 20)) view_y=$((Y + 100)) view_w=$((WIDTH - 40)) view_h=$((HEIGHT - 140))

shot() { # shot NAME [PNG]: screen dump of the view's rectangle, prints lit= and sum=
    xwd -root -silent >"$work/$1.xwd" || fail "xwd failed"
    "$pixels" "$work/$1.xwd" "$view_x" "$view_y" "$view_w" "$view_h" ${2:+"$2"} ||
        fail "cannot read the dump $1"
}
lit_of() { sed -n 's/^lit=\([0-9]*\) .*/\1/p' <<<"$1"; }
sum_of() { sed -n 's/.*sum=\([0-9a-f]*\).*/\1/p' <<<"$1"; }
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

if [ "$mode" = hidpi ]; then
    # One ball placed at rest; around it, every 2 x 2 block of screen pixels is one window pixel.
    [ "$WIDTH" -ge 1200 ] || fail "the window is not scaled: $WIDTH x $HEIGHT"
    xdotool mousemove --window "$window" 400 400 click 1
    sleep 0.5
    xwd -root -silent >"$work/hidpi.xwd" || fail "xwd failed"
    ball=$("$pixels" "$work/hidpi.xwd" $((X + 360)) $((Y + 360)) 80 80 "$output/hidpi_ball.png") ||
        fail "cannot read the dump"
    "$pixels" "$work/hidpi.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT" "$output/hidpi_window.png" >/dev/null
    echo "end-to-end ($mode): around the ball: $ball"
    [ "$(lit_of "$ball")" -gt 0 ] || fail "no ball drawn at scale 2"
    [ "$(sed -n 's/.*mixed2=\([0-9]*\).*/\1/p' <<<"$ball")" = 0 ] ||
        fail "the picture is smoothed, not magnified: $ball"
    kill -TERM "$app_pid" 2>/dev/null
    echo "end-to-end ($mode): passed"
    exit 0
fi

# As fast as possible (the program starts paced): the checks below wait for the run's drawing.
menu s f
# A fiftieth of the default time step between frames, so that the particles stay in the view
# until after Resume rather than for a fraction of a second: on a fast machine a tenth lets them
# all leave the view (or settle into one tight pair that draws over its own trail) before then.
setup 5 0.00002

# The keyboard still reaches the main window once the dialog has closed: Alt+C, S opens Setup
# again, centred over the main window.
xdotool key alt+c
sleep 0.6
xdotool key s
sleep 0.8
dialog=$(xdotool search --onlyvisible --name '^Setup$' 2>/dev/null | head -n 1)
[ -n "$dialog" ] || fail "after Setup closed, the keyboard did not reach the main window"
eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/DIALOG_/')"
centre_dx=$(((DIALOG_X + DIALOG_WIDTH / 2) - (X + WIDTH / 2)))
centre_dy=$(((DIALOG_Y + DIALOG_HEIGHT / 2) - (Y + HEIGHT / 2)))
echo "end-to-end ($mode): Setup at $DIALOG_X,$DIALOG_Y, centre off by $centre_dx,$centre_dy"
[ "${centre_dx#-}" -le 40 ] && [ "${centre_dy#-}" -le 40 ] || fail "Setup is not over the main window"
xdotool key Escape
sleep 0.5

# The toolbar: "Vector mode" in the placement box, "Trail mode" in the draw-mode box.
type_into_box 260 36 "Vector mode"
type_into_box 390 36 "Trail mode"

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

# Simulation, Terminate, timed from the command's key to the black view. The run ends itself:
# a forced end would take the stop's full 1.1 s.
xdotool mousemove --window "$window" 400 300
xdotool key alt+s
sleep 0.8
started=$(date +%s%N)
xdotool key t
for _ in $(seq 100); do
    cleared=$(shot terminated)
    [ "$(lit_of "$cleared")" = 0 ] && break
done
took_ms=$((($(date +%s%N) - started) / 1000000))
shot terminated "$output/terminated.png" >/dev/null
echo "end-to-end ($mode): Terminate blackened the view in $took_ms ms (goal: within 300 ms)"
[ "$(lit_of "$cleared")" = 0 ] || fail "the view is not black after Terminate: $cleared"
[ "$took_ms" -lt 1000 ] || fail "Terminate took $took_ms ms: the run was ended by force"
sleep 0.5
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

# File, Open Scenario: the path typed into the dialog; the run placed by hand is terminated first.
file_dialog() { # file_dialog TITLE PATH: the path typed into the open file dialog, and Enter
    [ -n "$(window_named "$1")" ] || fail "no file dialog titled $1"
    xdotool type --delay 10 "$2"
    xdotool key Return
    sleep 0.8
}
menu f o
file_dialog 'Open Scenario' "$scenario"
[ -n "$(window_named 'Open Scenario')" ] || fail "no question before the run is terminated"
xdotool key Return # Yes
sleep 0.8
opened=$(shot opened "$output/opened.png")
[ "$(lit_of "$opened")" -gt 0 ] || fail "the opened scenario shows nothing: $opened"
changed_from "$(sum_of "$opened")" opened2 >/dev/null || fail "the opened scenario does not run"

# File, Save Picture: what the view shows, as a PNG file.
menu f p
file_dialog 'Save Picture' "$work/view"
[ "$(head -c 8 "$work/view.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "Save Picture wrote no PNG file"
cp "$work/view.png" "$output/saved_view.png"

exit_program() { # exit_program HOW: File Exit ("menu"), SIGTERM ("signal") or the main window
    # destroyed by another client ("destroyed"); status 0
    case $1 in
    menu) menu f e ;;
    signal) kill -TERM "$app_pid" ;;
    destroyed) xdotool windowclose "$window" ;;
    esac
    for _ in $(seq 50); do
        alive || break
        sleep 0.1
    done
    alive && fail "the program did not end after $1"
    wait "$app_pid"
    local status=$?
    app_pid=
    [ "$status" = 0 ] || fail "exit status $status after $1"
}
exit_program menu

# Started with a scenario, the program runs it at once.
start_program "$scenario"
sleep 1
first=$(shot started_with_scenario "$output/started_with_scenario.png")
[ "$(lit_of "$first")" -gt 0 ] || fail "astrelon SCENARIO shows nothing: $first"
changed_from "$(sum_of "$first")" started2 >/dev/null || fail "astrelon SCENARIO does not run"
exit_program signal

# Started with a file that is missing: a box says so, and the program goes on.
start_program "$work/missing.scn"
[ -n "$(window_named 'Open Scenario')" ] || fail "no box for a missing scenario"
xdotool key Return
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^Open Scenario$' 2>/dev/null)" ] ||
    fail "the box did not close"
exit_program signal

# SIGTERM while that box is still shown: the same end, status 0.
start_program "$work/missing.scn"
[ -n "$(window_named 'Open Scenario')" ] || fail "no box for a missing scenario"
exit_program signal

# Started with a named pipe that nobody writes to: refused at once with a box, not waited for.
mkfifo "$work/pipe.scn"
start_program "$work/pipe.scn"
[ -n "$(window_named 'Open Scenario')" ] || fail "no box for a named pipe"
xdotool key Return
sleep 0.5
exit_program signal

# Its main window destroyed from outside: the program ends as when the window is closed.
start_program
sleep 0.5
exit_program destroyed
echo "end-to-end ($mode): passed"
