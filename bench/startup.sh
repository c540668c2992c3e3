#!/usr/bin/env bash
# Times the app's first window against two bare Qt Widgets programs on an X display of its own under Xvfb: a
# QLabel as the window showing one Chinese line (bench/startup/BareLabel.cpp), what a user's first Qt program
# is, and a window of the app's size laying out that label (bench/startup/BareWindow.cpp). From the start of
# the process to the display's MapNotify of its first window, taken by startup_first_map for all alike, as wall
# time and as the processor time the program had used by then. Each round runs the three, each round starting
# one program further on, after one unmeasured run of each; prints every round, the medians and the ratios
# app / label, the headline figure, and app / window.
#
#   bench/startup.sh [runs]              # default 21; needs the release build of scripts/bench
#   scripts/bench startup [runs]         # builds it first
#
# STARTUP_CPUS pins the three programs to the given cores with taskset, e.g. STARTUP_CPUS=7; STARTUP_APP
# times another build of the app in its place (to compare before and after a change). The app starts against a
# server address where nothing listens, with a home folder of its own.
#
# Xvfb runs unpinned and with -noreset. An X server resets when its last client leaves and closes the
# connections it has not finished setting up: with Xvfb on the programs' one core, one run's watcher often
# connected in the same turn as the last run's clients left, and was refused ("cannot open the display").
# The runs start once a client can connect, not when Xvfb names its display; a run that fails all the same is
# shown with the logs and tried again, twice at most.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-21}"
build="${RUNQUEST_BENCH_BUILD:-build-bench}"
[ -f "$build/build.ninja" ] || { echo "startup.sh: no build in $build; run scripts/bench startup" >&2; exit 1; }
targets=(startup_bare_label startup_bare_window startup_first_map)
[ -n "${STARTUP_APP:-}" ] || targets+=(runquest)
cmake --build "$build" --target "${targets[@]}" >/dev/null 2>&1 ||
    { echo "startup.sh: the build in $build failed" >&2; exit 1; }

names=(app label window)
programs=("${STARTUP_APP:-$PWD/$build/runquest}" "$PWD/$build/bench/startup/startup_bare_label"
    "$PWD/$build/bench/startup/startup_bare_window")
watch="$PWD/$build/bench/startup/startup_first_map"
pin=()
[ -n "${STARTUP_CPUS:-}" ] && pin=(taskset -c "$STARTUP_CPUS")

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to the file. A busy machine's Xvfb may take
# seconds to start, so each wait allows 30 s.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
xvfb_failed() {
    echo "startup.sh: $1; Xvfb's log:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
}
for _ in $(seq 300); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || xvfb_failed "Xvfb ended before it named its display"
    sleep 0.1
done
[ -s "$work/display" ] || xvfb_failed "Xvfb named no display within 30 s"
export DISPLAY=":$(head -1 "$work/display")"
connected=""
for _ in $(seq 300); do
    "$watch" --connect 2>"$work/connect.log" && connected=1 && break
    sleep 0.1
done
[ -n "$connected" ] || xvfb_failed "no client could connect to $DISPLAY within 30 s ($(cat "$work/connect.log"))"

mkdir -p "$work/home"
export QT_QPA_PLATFORM=xcb HOME="$work/home"
export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Port 9 (discard) on loopback: nothing listens there, so the app's first request is refused at once (the app
# never waits on the server before its first window in any case).
export RUNQUEST_BASE_URL="http://127.0.0.1:9"
unset RUNQUEST_TRACK RUNQUEST_WECHAT

# Prints "wall-ms processor-ms"; the programs' own output goes to a log, shown with Xvfb's when a run fails.
first_map() {
    local try
    for try in 1 2 3; do
        "${pin[@]}" "$watch" "$1" 2>>"$work/programs.log" && return 0
        echo "startup.sh: run $try of ${1##*/} failed; the programs' log ends:" >&2
        tail -20 "$work/programs.log" >&2
        echo "startup.sh: Xvfb's log ends:" >&2
        tail -20 "$work/xvfb.log" >&2
    done
    return 1
}

# Unmeasured: fills the page cache, and the caches a program leaves in its home folder.
for program in "${programs[@]}"; do
    first_map "$program" >/dev/null
done

for name in "${names[@]}"; do
    : >"$work/$name"
done
printf '%4s %15s %15s %15s\n' run "app ms (cpu)" "label ms (cpu)" "window ms (cpu)"
for i in $(seq "$runs"); do
    results=()
    for step in 0 1 2; do
        k=$(((i + step) % 3))
        results[k]=$(first_map "${programs[k]}")
    done
    line=$(printf '%4d' "$i")
    for k in 0 1 2; do
        echo "${results[k]}" >>"$work/${names[k]}"
        read -r wall cpu <<<"${results[k]}"
        line+=$(printf ' %9.1f (%3.0f)' "$wall" "$cpu")
    done
    echo "$line"
done

# The median of column $2 of file $1.
median() { cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The headline first: the app against the bare label; then against the bare window.
for yardstick in label window; do
    for column in 1 2; do
        a=$(median "$work/app" "$column") && b=$(median "$work/$yardstick" "$column")
        printf '%-18s app %8.1f ms, %-6s %8.1f ms, ratio %.2f\n' \
            "$([ "$column" = 1 ] && echo "median wall:" || echo "median processor:")" "$a" "$yardstick" "$b" \
            "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')"
    done
done
echo "$runs runs each, load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores${STARTUP_CPUS:+, pinned to $STARTUP_CPUS}"
