#!/usr/bin/env bash
# The program on a headless Wayland compositor with no X server: it starts on Wayland by itself,
# its main window is mapped on the compositor's output, it stays up, and SIGTERM ends it with
# status 0 as File Exit does. Without a compositor answering and without DISPLAY it says that
# there is no display and exits with status 1. Then, started with SCENARIO on a compositor that
# draws with its software renderer (which honours alpha), the view in the compositor's
# screenshot is black with the run's particles in it.
#   wayland_startup_test.sh PROGRAM PNG_PIXELS SCENARIO
# Fails (never skips) when weston, weston-debug or weston-screenshooter is missing.
set -u
program=$1
pixels=$2
scenario=$3
work=$(mktemp -d)
weston_pid=
app_pid=

fail() {
    echo "wayland start-up: FAILED: $*" >&2
    [ -f "$work/app.log" ] && sed 's/^/  program: /' "$work/app.log" | tail -n 40 >&2
    [ -f "$work/weston.log" ] && sed 's/^/  weston: /' "$work/weston.log" | tail -n 40 >&2
    exit 1
}
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

for tool in weston weston-debug weston-screenshooter; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (the set-up step installs it)"
done

# Wayland sockets live in a private runtime folder; no X server to fall back on.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset DISPLAY QT_QPA_PLATFORM WAYLAND_SOCKET
socket=astrelon-test

# A socket name with nothing behind it and no DISPLAY: there is no display.
WAYLAND_DISPLAY=$socket timeout -s KILL 10 "$program" >"$work/app.log" 2>&1
status=$?
[ "$status" = 1 ] || fail "without a compositor: exit status $status, expected 1"
grep -q "no display found" "$work/app.log" || fail "without a compositor: no message"

# start_weston [RENDERER OPTION]: the compositor on the socket; without an option it renders
# nothing. The debug extension lets weston-debug print the scene graph and weston-screenshooter
# take screenshots.
start_weston() {
    rm -f "$work/weston.log"
    weston --backend=headless-backend.so "$@" --width=1024 --height=768 --socket="$socket" \
        --idle-time=0 --no-config --debug --log="$work/weston.log" >"$work/weston.out" 2>&1 &
    weston_pid=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
        kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at start: $(cat "$work/weston.out")"
        sleep 0.05
    done
    [ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not open its socket"
}
stop_weston() {
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
    weston_pid=
}

alive() { kill -0 "$app_pid" 2>/dev/null; }
# The program's top-level surface, titled Astrelon, shown on the headless output: the
# compositor's own account that the window is mapped and that this process is its client.
mapped() {
    weston-debug scene-graph >"$work/scene" 2>/dev/null || return 1
    grep -A 4 "role xdg_toplevel, PID $app_pid, .*top-level window 'Astrelon'" "$work/scene" |
        grep -q "outputs: .*(headless)"
}
start_program() { # start_program [ARGUMENT]: the program, and its window mapped
    "$program" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    for _ in $(seq 100); do
        mapped && break
        alive || fail "the program ended at start"
        sleep 0.1
    done
    mapped || fail "no window titled Astrelon mapped; scene graph: $(cat "$work/scene")"
}
end_program() { # SIGTERM, and status 0 within 5 s
    kill -TERM "$app_pid"
    for _ in $(seq 50); do
        alive || break
        sleep 0.1
    done
    alive && fail "the program did not end within 5 s of SIGTERM"
    wait "$app_pid"
    local status=$?
    app_pid=
    [ "$status" = 0 ] || fail "exit status $status after SIGTERM"
}

start_weston
export WAYLAND_DISPLAY=$socket
start_program
echo "wayland start-up: window mapped"

sleep 3
alive || fail "the program did not stay up"
mapped || fail "the window is gone while the program runs"

end_program
stop_weston

# The software renderer blends by alpha: any pixel the program presents that is not opaque
# shows what is behind it (white). The view is the window's opaque area below its menu bar and
# toolbar, as the compositor places it; the run's first frames may take a moment.
start_weston --use-pixman
start_program "$scenario"
opaque=$(grep -A 3 "role xdg_toplevel, PID $app_pid," "$work/scene" |
    sed -n 's/.*\[opaque: (\([0-9]*\), \([0-9]*\)) -> (\([0-9]*\), \([0-9]*\))\].*/\1 \2 \3 \4/p')
[ -n "$opaque" ] || fail "the window declares no opaque area; scene graph: $(cat "$work/scene")"
read -r left top right bottom <<<"$opaque"
view_w=$((right - left - 40)) view_h=$((bottom - top - 120))
view_shown() { # a screenshot's view: 90 % black or more, and particles in it
    rm -f "$work"/wayland-screenshot-*.png
    (cd "$work" && weston-screenshooter >"$work/shooter.log" 2>&1) ||
        fail "weston-screenshooter failed: $(cat "$work/shooter.log")"
    local shot
    shot=$(ls "$work"/wayland-screenshot-*.png 2>/dev/null | head -n 1)
    [ -n "$shot" ] || fail "no screenshot written"
    view=$("$pixels" "$shot" $((left + 20)) $((top + 100)) "$view_w" "$view_h" 2>&1) ||
        return 1
    local black lit
    black=$(sed -n 's/.*black=\([0-9]*\).*/\1/p' <<<"$view")
    lit=$(sed -n 's/.*lit=\([0-9]*\).*/\1/p' <<<"$view")
    [ $((black * 10)) -ge $((view_w * view_h * 9)) ] && [ "$lit" -gt 0 ]
}
for _ in $(seq 20); do
    view_shown && break
    sleep 0.25
done
echo "wayland start-up: view under the software renderer: $view of $((view_w * view_h))"
view_shown || fail "the view is not black with particles in it: $view"
end_program
echo "wayland start-up: passed"
