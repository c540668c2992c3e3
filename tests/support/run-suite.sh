#!/bin/sh
# Runs one test executable for CTest. LeakSanitizer's own tracer now and then crashes while it stops the process
# for the leak check at exit ("Tracer caught signal 11"), a fault of the sanitizer's runtime that no code under
# test causes. When every test passed and that crash is the only failure, the suite runs once more, with the
# leak check as before; any other failure stands.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?
cat "$log"
if [ "$status" -ne 0 ] && grep -q "^Tracer caught signal" "$log" &&
    grep -q "LeakSanitizer has encountered a fatal error" "$log" && ! grep -q "^\[  FAILED  \]" "$log"; then
    echo "run-suite: the leak check's tracer crashed at exit; the suite runs once more"
    "$@"
    exit $?
fi
exit "$status"
