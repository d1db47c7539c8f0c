#!/usr/bin/env bash
# Fails when the work tree's state differs from the one given: scripts/check_worktree.sh "<state>",
# the state being what `git status --porcelain --untracked-files=all` printed before. Used by
# .ci/run after the suite (tests write only into temporary folders), run in the repository to check.
set -euo pipefail
before="${1-}"
after="$(git status --porcelain --untracked-files=all)"
if [ "$after" != "$before" ]; then
  echo "The test suite changed the work tree:" >&2
  diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") | sed -n 's/^> /  /p' >&2 || true
  exit 1
fi
