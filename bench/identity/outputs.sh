#!/bin/bash
# outputs.sh BIN_DIR DEST [DATABASE]: runs velotrap-cli of BIN_DIR over every format and option set
# and keeps its files, standard output and error and exit status under DEST.
# The default-folder runs write into BIN_DIR/csv and BIN_DIR/gpx and move them to DEST.
BIN=$1; DEST=$2; DB=${3:-$BIN/SpeedCam.txt}
rm -rf "$DEST"; mkdir -p "$DEST"
n=0
for fmt in csv gpx kml ov2; do
 for cm in russian translit; do
  for extra in "" "--icons --sound" "--readmit" "--readmit --icons --sound --categories 0,5,10"; do
   n=$((n+1)); d="$DEST/$n"; mkdir -p "$d/out"
   echo "$fmt $cm $extra" > "$d/args"
   "$BIN/velotrap-cli" --quiet --format $fmt --comment $cm $extra --summary --rejected "$d/rejected.txt" --out "$d/out" "$DB" > "$d/stdout" 2> "$d/stderr"; echo $? > "$d/rc"
  done
 done
done
# no-export and default folder run
d="$DEST/noexport"; mkdir -p "$d"; "$BIN/velotrap-cli" --no-export --summary --rejected "$d/rej.txt" "$DB" > "$d/stdout" 2>"$d/stderr"; echo $? > "$d/rc"
# default folder beside the program, in each format
for fmt in csv gpx; do
  d="$DEST/default-$fmt"; mkdir -p "$d"; rm -rf "$BIN/$fmt"
  "$BIN/velotrap-cli" --format $fmt --icons "$DB" > "$d/stdout" 2> "$d/stderr"; echo $? > "$d/rc"
  sed -i "s#$BIN#BIN#g" "$d/stderr"
  [ -d "$BIN/$fmt" ] && mv "$BIN/$fmt" "$d/out"
done
