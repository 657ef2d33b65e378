#!/usr/bin/env bash
# The shipped alerting and recording rules: promtool accepts them and their unit tests (every
# alert firing and not, on both sides of each limit) pass. Skipped (77) without promtool.
set -euo pipefail
command -v promtool >/dev/null || { echo "SKIP: promtool is not installed"; exit 77; }
rules=$(cd "$(dirname "$0")/../../data/prometheus" && pwd)
promtool check rules "$rules/velocitrone.rules.yml"
# The tests name the rules file beside them.
cd "$rules"
promtool test rules velocitrone.rules.test.yml
echo "prometheus rules: ok"
