#!/usr/bin/env bash
# The app as installed: `cmake --install` into a fresh prefix, then the OrloPDF of the prefix's
# bin folder, started under a virtual X server on the sample document of its share folder, makes
# a PDF/A-2b copy as a user does (File > Save as Other PDF..., Settings, PDF/A-2b, Confirm, a file
# name, Save). The copy passes qpdf --check, carries the PDF/A-2b markers, and its output intent
# holds the colour profile installed in the prefix, byte for byte.
#   installed-app-test.sh BUILD_DIR
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=installed-app-test
build=$(realpath "$1")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null || { echo "$test_name: cmake --install failed" >&2; exit 1; }
for needed in bin/OrloPDF bin/OrloPDFHelper lib/libOrloSSOWeb.so lib/libOrloWebPDF.so lib/libOrloTesseract.so lib/libOrloNss.so "share/orlopdf/OrloPDF Sample.pdf" \
              share/orlopdf/pagemind-models.pkg share/orlopdf/profiles/sRGB2014.icc; do
  [ -e "$prefix/$needed" ] || { echo "$test_name: $needed was not installed" >&2; exit 1; }
done
# The programs a user runs, and no other: the app's test build (OrloPDF_reporting, which prints
# the lines the script tests wait on) stays in the build tree.
programs=$(ls "$prefix/bin" | tr '\n' ' ')
[ "$programs" = "OrloPDF OrloPDFHelper " ] || { echo "$test_name: the prefix's bin holds $programs" >&2; exit 1; }
# The installed programs and libraries load nothing from the build.
if ldd "$prefix/bin/OrloPDF" "$prefix"/lib/*.so* | grep -F -e "$build/" -e "not found"; then
  echo "$test_name: the installed app reaches outside its prefix" >&2
  exit 1
fi
# The recogniser's module brings Tesseract and its twenty-odd libraries in on first use, reading
# aloud loads espeak-ng and its sound libraries, scanning SANE, the digital IDs' database NSS, the
# document-AI models ONNX Runtime; a plain start maps none of them.
if ldd "$prefix/bin/OrloPDF" | grep -E 'libtesseract|libespeak|libsane|libnss3|libsmime3|libonnxruntime'; then
  echo "$test_name: the app links Tesseract, espeak-ng, SANE, NSS or ONNX Runtime at its start" >&2
  exit 1
fi
source "$here/app-test-session.sh" "$prefix/bin/OrloPDF"
trap '[ -n "${ORLO_KEEP_WORK:-}" ] || rm -rf "$work"; rm -rf "$prefix"' EXIT
export LANGUAGE=en

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" "$prefix" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4 prefix=$5
source "$3/app-test-session.sh" --helpers
"$app" "$prefix/share/orlopdf/OrloPDF Sample.pdf" 2> "$work/run1.log" &
pid=$!
eventually '[ "$(visible | wc -l)" -ge 1 ]' 200 || fail "the installed app showed no window"
sleep 3
window=$(visible | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
# The window, its focus taken from a click on the page, then File > Save as Other PDF...
xdotool mousemove $((X + 600)) $((Y + 400)) click 1
sleep 0.3
known=$(visible)
click_window 82 8
click_window 156 319
panel=$(fresh_window) || fail "Save as Other PDF... opened no save panel"
eval "$(xdotool getwindowgeometry --shell "$panel")"
# The panel's Settings button, beside its File Format.
known=$(visible)
click_window 421 381
sheet=$(fresh_window) || fail "the panel's Settings opened no sheet"
eval "$(xdotool getwindowgeometry --shell "$sheet")"
# The standard's list, from PDF/A-1b two down to PDF/A-2b, then Confirm.
click_window 334 30
xdotool key Down
sleep 0.2
xdotool key Down
sleep 0.2
xdotool key Return
sleep 0.5
click_window 395 98
eventually "! visible | has -x '$sheet'" || fail "the standard's sheet stayed open"
eval "$(xdotool getwindowgeometry --shell "$panel")"
click_window 310 314
xdotool key ctrl+a
xdotool type --delay 20 "$work/archive.pdf"
xdotool key Return
eventually "[ -s '$work/archive.pdf' ] && ! visible | has -x '$panel'" 300 || fail "no copy was written"
sleep 1
end_app
INNER

qpdf --check "$work/archive.pdf" > /dev/null || { echo "$test_name: the copy fails qpdf --check" >&2; exit 1; }
meta=$(pdfinfo -meta "$work/archive.pdf")
if ! grep -q "pdfaid:part[>=\"]*2" <<< "$meta" || ! grep -q "pdfaid:conformance[>=\"]*B" <<< "$meta"; then
  echo "$test_name: the copy has no PDF/A-2b markers: $meta" >&2
  exit 1
fi
# (mutool counts the entries of an array in a path from 1.)
mutool show -b "$work/archive.pdf" trailer/Root/OutputIntents/1/DestOutputProfile > "$work/intent.icc"
cmp -s "$work/intent.icc" "$prefix/share/orlopdf/profiles/sRGB2014.icc" \
  || { echo "$test_name: the output intent is not the installed sRGB profile" >&2; exit 1; }
echo "$test_name: PDF/A-2b copy made by $prefix/bin/OrloPDF with the installed profile"
