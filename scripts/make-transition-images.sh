#!/bin/sh
# Makes the two images the page transitions read: the shading of a turning page's back
# (TransitionShading.tiff, a dark-light-dark band) and the mask that disintegrating transitions
# dissolve along (TransitionMask.jpg, soft grey clouds, the same on every run).
#
#     scripts/make-transition-images.sh [OUTDIR]
set -e
out=${1:-$(dirname "$0")/../app/resources/presentation}
mkdir -p "$out"
convert -size 32x256 gradient:'#202020-#f0f0f0' -rotate 90 \
    \( +clone -flop \) -append -resize 256x32\! -depth 8 -compress none "$out/TransitionShading.tiff"
convert -seed 7 -size 320x240 plasma:grey50-grey50 -colorspace Gray -blur 0x6 -normalize \
    -strip -quality 85 "$out/TransitionMask.jpg"
