#!/usr/bin/env bash
# The pace the program starts at, watched as a user would: ten particles clicked in Point mode at
# the Setup defaults, at rest, fall together and fly apart within about 300 frames. At the start's
# pace that takes seconds: 3 s after the tenth click at least half of the view's lit pixels of
# just after it are still lit. With PACE "fastest" the run is first switched to As Fast as
# Possible from the menu (one step away), and the script expects the particles gone by then.
#   watchable_pace_test.sh PROGRAM XWD_PIXELS [start|fastest]
# Fails (never skips) when Xvfb, xdotool or xwd is missing.
set -u
program=$1
pixels=$2
pace=${3:-start}
TEST_NAME="watchable pace"
source "$(dirname "$0")/x_session.sh"
require_tools Xvfb xdotool xwd
start_xvfb 1024x768x24

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
window=
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Astrelon$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no window titled Astrelon appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 0.5

# The view: the window below its menu bar and toolbar, from the first row of the window that
# starts 20 rows all black while nothing is placed (a single black row may part the bars).
xwd -root -silent >"$work/empty.xwd" || fail "xwd failed"
view_top=
for row in $(seq 10 150); do
    if "$pixels" "$work/empty.xwd" "$X" $((Y + row)) "$WIDTH" 20 | grep -q '^lit=0 '; then
        view_top=$row
        break
    fi
done
[ -n "$view_top" ] || fail "no view found in the window"
view_y=$((Y + view_top)) view_h=$((HEIGHT - view_top))
lit_now() { # lit_now NAME: the lit pixels of the view in a raw dump of the screen
    xwd -root -silent >"$work/$1.xwd" || fail "xwd failed"
    "$pixels" "$work/$1.xwd" "$X" "$view_y" "$WIDTH" "$view_h" |
        sed -n 's/^lit=\([0-9]*\) .*/\1/p'
}

if [ "$pace" = fastest ]; then
    xdotool mousemove --window "$window" 400 300 key alt+s
    sleep 0.8
    xdotool key f # "As Fast as Possible"
    sleep 0.5
fi

# The ten-click collapse: Light particles at rest at these view pixels, Point mode and Setup as
# the program starts.
for k in $(seq 0 9); do
    xdotool mousemove --window "$window" $((200 + 37 * k)) $((view_top + 300 + 41 * (k % 3))) \
        click 1
    [ "$k" -lt 9 ] && sleep 0.2
done
tenth=$(date +%s%N)
first=$(lit_now first)
[ "$first" -gt 0 ] || fail "nothing drawn after the tenth click"
left=$((3000 - ($(date +%s%N) - tenth) / 1000000))
sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
later=$(lit_now later)
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "watchable pace ($pace): lit pixels $later 3 s after the tenth click, $first just after it"
if [ "$pace" = fastest ]; then
    [ $((2 * later)) -lt "$first" ] || fail "as fast as possible, the collapse was still in view"
else
    [ $((2 * later)) -ge "$first" ] || fail "less than half of the particles are still in view"
fi
echo "watchable pace ($pace): passed"
