#!/usr/bin/env bash
# The short form for the test pass: every fuzzer for three seconds.
exec "$(dirname "$0")/run.sh" 3 "$@"
