#!/usr/bin/env bash
# check-search-paths.sh FILE...: fails when a program's or library's own library search path
# (RUNPATH or RPATH) has an entry the loader resolves against the current folder: an empty entry,
# or a relative one. Such an entry loads a library of the same name from wherever the program is
# started.
set -euo pipefail
status=0
for file in "$@"; do
  if [[ ! -f $file ]]; then
    echo "missing: $file"
    status=1
    continue
  fi
  while read -r path; do
    if awk -F: '{ for (i = 1; i <= NF; i++) if ($i == "" || ($i !~ /^\// && $i !~ /^\$ORIGIN/)) bad = 1 } END { exit !bad }' \
        <<<"$path"; then
      echo "$file: search path [$path] has an entry taken from the current folder"
      status=1
    fi
  done < <(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
done
exit $status
