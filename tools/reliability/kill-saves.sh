#!/usr/bin/env bash
# The long form of the save-under-SIGKILL check: kills the real game KILLS times (default 1000)
# at random moments while its script writes and saves preferences, and as many times again
# while it banks coins and buys skins in the shop, and checks the store after each kill. Uses the release build (scripts/setup.sh builds it). RINGFALL_KILL_SEED=N repeats a run.
set -euo pipefail
cd "$(dirname "$0")/../.."
KILLS="${1:-1000}"
TESTS="${RINGFALL_APP_TESTS:-build/release/tests/app_tests}"
[ -x "$TESTS" ] || { echo "kill-saves: $TESTS is missing; run scripts/setup.sh first" >&2; exit 1; }
RINGFALL_KILLS="$KILLS" "$TESTS" --gtest_filter='KillHarnessTest.*'
