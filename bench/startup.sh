#!/usr/bin/env bash
# Times the app's first window against a bare Qt Widgets window (bench/startup/BareWindow.cpp) on an X display
# of its own under Xvfb: from the start of the process to the display's MapNotify of its first window, taken by
# startup_first_map for both alike, as wall time and as the processor time the program had used by then. Runs
# alternate between the two, the order swapped every pair, after one unmeasured run of each; prints every pair,
# the medians and the ratios app / bare.
#
#   bench/startup.sh [runs]              # default 21; needs the release build of scripts/bench
#   scripts/bench startup [runs]         # builds it first
#
# STARTUP_CPUS pins the programs (and Xvfb) to the given cores with taskset, e.g. STARTUP_CPUS=7; STARTUP_APP
# times another build of the app in its place (to compare before and after a change). The app starts against a
# server address where nothing listens, with a home folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-21}"
build="${RUNQUEST_BENCH_BUILD:-build-bench}"
[ -f "$build/build.ninja" ] || { echo "startup.sh: no build in $build; run scripts/bench startup" >&2; exit 1; }
targets=(startup_bare_window startup_first_map)
[ -n "${STARTUP_APP:-}" ] || targets+=(runquest)
cmake --build "$build" --target "${targets[@]}" >/dev/null 2>&1 ||
    { echo "startup.sh: the build in $build failed" >&2; exit 1; }

app="${STARTUP_APP:-$PWD/$build/runquest}"
bare="$PWD/$build/bench/startup/startup_bare_window"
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

# A display of its own: Xvfb picks a free number and writes it to the file.
"${pin[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "startup.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

mkdir -p "$work/home"
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb HOME="$work/home"
export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Port 9 (discard) on loopback: nothing listens there, so the app's first request is refused at once (the app
# never waits on the server before its first window in any case).
export RUNQUEST_BASE_URL="http://127.0.0.1:9"
unset RUNQUEST_TRACK RUNQUEST_WECHAT

# Prints "wall-ms processor-ms"; the programs' own output goes to a log, shown when a run fails.
first_map() { "${pin[@]}" "$watch" "$1" 2>>"$work/programs.log" || { tail -20 "$work/programs.log" >&2; return 1; }; }

# Unmeasured: fills the page cache, and the caches a program leaves in its home folder.
first_map "$app" >/dev/null
first_map "$bare" >/dev/null

: >"$work/app" && : >"$work/bare"
printf '%4s %14s %14s\n' run "app ms (cpu)" "bare ms (cpu)"
for i in $(seq "$runs"); do
    if ((i % 2)); then
        a=$(first_map "$app")
        b=$(first_map "$bare")
    else
        b=$(first_map "$bare")
        a=$(first_map "$app")
    fi
    echo "$a" >>"$work/app" && echo "$b" >>"$work/bare"
    read -r a_wall a_cpu <<<"$a" && read -r b_wall b_cpu <<<"$b"
    printf '%4d %8.1f (%3.0f) %8.1f (%3.0f)\n' "$i" "$a_wall" "$a_cpu" "$b_wall" "$b_cpu"
done

# The median of column $2 of file $1.
median() { cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for column in 1 2; do
    a=$(median "$work/app" "$column") && b=$(median "$work/bare" "$column")
    printf '%-16s app %8.1f ms, bare %8.1f ms, ratio %.2f\n' \
        "$([ "$column" = 1 ] && echo "median wall:" || echo "median processor:")" "$a" "$b" \
        "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')"
done
echo "$runs runs each, load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores${STARTUP_CPUS:+, pinned to $STARTUP_CPUS}"
