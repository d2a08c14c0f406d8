#!/usr/bin/env bash
# The program on a headless Wayland compositor with no X server: it starts on Wayland by itself,
# its main window is mapped on the compositor's output, it stays up, and SIGTERM ends it with
# status 0 as File Exit does. Without a compositor answering and without DISPLAY it says that
# there is no display and exits with status 1.
#   wayland_startup_test.sh PROGRAM
# Fails (never skips) when weston or weston-debug is missing.
set -u
program=$1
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

for tool in weston weston-debug; do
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

# The debug extension lets weston-debug print the compositor's scene graph.
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config --debug \
    --log="$work/weston.log" >"$work/weston.out" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at start: $(cat "$work/weston.out")"
    sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not open its socket"
export WAYLAND_DISPLAY=$socket

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
alive() { kill -0 "$app_pid" 2>/dev/null; }

# The program's top-level surface, titled Astrelon, shown on the headless output: the
# compositor's own account that the window is mapped and that this process is its client.
mapped() {
    weston-debug scene-graph >"$work/scene" 2>/dev/null || return 1
    grep -A 4 "role xdg_toplevel, PID $app_pid, .*top-level window 'Astrelon'" "$work/scene" |
        grep -q "outputs: .*(headless)"
}
for _ in $(seq 100); do
    mapped && break
    alive || fail "the program ended at start"
    sleep 0.1
done
mapped || fail "no window titled Astrelon mapped; scene graph: $(cat "$work/scene")"
echo "wayland start-up: window mapped"

sleep 3
alive || fail "the program did not stay up"
mapped || fail "the window is gone while the program runs"

kill -TERM "$app_pid"
for _ in $(seq 50); do
    alive || break
    sleep 0.1
done
alive && fail "the program did not end within 5 s of SIGTERM"
wait "$app_pid"
status=$?
app_pid=
[ "$status" = 0 ] || fail "exit status $status after SIGTERM"
echo "wayland start-up: passed"
