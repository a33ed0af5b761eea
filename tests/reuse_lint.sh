#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Every source file says its licence (REUSE). In a git checkout reuse leaves
# out what git ignores. Elsewhere (a source tarball, a machine without git)
# it would read every build folder too, so it reads a copy of the tree
# without them: any folder holding a CMakeCache.txt, and what .gitignore
# names besides.
#   reuse_lint.sh SOURCE_DIR
set -u
source=$1
command -v reuse >/dev/null || { echo "FAIL: reuse is needed for this test (Debian package reuse)"; exit 1; }
if command -v git >/dev/null && [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$source" && pwd -P)" ]; then
  exec reuse --root "$source" lint
fi
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
echo "no git checkout: linting a copy of $source without its build folders"
tar -C "$source" --exclude-tag-all=CMakeCache.txt --exclude=./.cache --exclude=compile_commands.json -cf - . \
  | tar -C "$copy" -xf - || { echo "FAIL: cannot copy the tree"; exit 1; }
reuse --root "$copy" lint
