#!/usr/bin/env bash
# Builds the seed libraries of the PE resource fuzz target into OUTDIR: one 32-bit and one
# 64-bit image, each with bitmaps under a name and a number, raw data and a version record.
#
#   pe_resources.sh OUTDIR
set -euo pipefail
out="$(mkdir -p "$1" && cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# A 2 x 2 red picture, 24 bits per pixel, rows padded to 8 bytes.
printf 'BM\106\0\0\0\0\0\0\0\066\0\0\0' >red.bmp
printf '\050\0\0\0\002\0\0\0\002\0\0\0\001\0\030\0\0\0\0\0\020\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >>red.bmp
printf '\0\0\377\0\0\377\0\0\0\0\377\0\0\377\0\0' >>red.bmp

cat >seed.rc <<'RC'
RADAR BITMAP "red.bmp"
7 BITMAP "red.bmp"
DANGER RCDATA BEGIN "alert bytes" END
1 VERSIONINFO
FILEVERSION 1,2,3,4
PRODUCTVERSION 1,2,3,4
BEGIN
END
RC

for image in "x86_64:pe32plus.dll" "i686:pe32.dll"; do
    prefix="${image%%:*}-w64-mingw32-"
    "${prefix}windres" --preprocessor=cpp -i seed.rc -O coff -o seed.o
    "${prefix}ld" --dll -e 0 -s --subsystem windows -o "$out/${image#*:}" seed.o
done
