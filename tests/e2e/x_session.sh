# What the end-to-end scripts under X share, sourced after they set TEST_NAME: a scratch folder
# ($work), a failure that shows the program's log, the clean-up of what they started (app_pid,
# wm_pid, xvfb_pid), the check of the tools they need, and an Xvfb display of their own.
work=$(mktemp -d)
xvfb_pid=
wm_pid=
app_pid=

fail() {
    echo "$TEST_NAME: FAILED: $*" >&2
    [ -f "$work/app.log" ] && sed 's/^/  program: /' "$work/app.log" >&2
    exit 1
}
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

require_tools() { # require_tools TOOL...: fails (never skips) when one is missing
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (the set-up step installs it)"
    done
}

# start_xvfb SCREEN [OPTION...]: a display of our own (Xvfb picks a free number and writes it to
# the descriptor) named in DISPLAY, with a Wayland socket that no compositor serves, so that the
# program takes X11.
start_xvfb() {
    Xvfb -displayfd 5 -screen 0 "$1" -nolisten tcp "${@:2}" 5>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(cat "$work/display")"
    unset QT_QPA_PLATFORM QT_SCALE_FACTOR
    export WAYLAND_DISPLAY="$work/no-compositor"
}
