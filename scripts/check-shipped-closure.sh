#!/usr/bin/env bash
# check-shipped-closure.sh BINARY...: fails when a shipped binary, or any library the loader maps
# for it, needs OpenCV's image-codec module or GDAL (the largest of the seventy libraries only that
# module brings). The libraries read and write pictures through their own codec instead.
set -euo pipefail
forbidden='^(libopencv_imgcodecs|libgdal)\.so'
status=0
for binary in "$@"; do
  if [[ ! -f $binary ]]; then
    echo "missing: $binary"
    status=1
    continue
  fi
  mapfile -t closure < <(ldd "$binary" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }')
  for file in "$binary" "${closure[@]}"; do
    while read -r name; do
      if [[ $name =~ $forbidden ]]; then
        echo "$binary: $file needs $name"
        status=1
      fi
    done < <(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  done
done
exit $status
