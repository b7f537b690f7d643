# File > Load, then File > Save, through the Windows file dialog: the file saved has the
# bytes of the file loaded: for the examples, which are what the Linux build saves (the test
# examples_current checks that), and for texts in either of the two encodings.
#   wine-test.sh --shell sh files-test.sh PROGRAM.exe TARGETS.exe EXAMPLES-FOLDER
. "$(dirname "$0")/common.sh"
examples=$3

cp "$examples/demo.vtl" "$work/linux.vtl"
vtl "$work/utf8.vtl" <<EOF2
1 1 Write_text 100 200 2 Grüße café €5 żółw 日本
4 1 Left_Double_Click 1279 1023 7
EOF2
vtl "$work/latin.vtl.utf8" <<EOF2
2 1 Write_text 5 6 3 Grüße, café à 5 €
EOF2
iconv -f UTF-8 -t CP1252 "$work/latin.vtl.utf8" >"$work/latin.vtl"

startprogram
waitfor 60 "the window \"Vantorello\"" haswindow Vantorello || exit 1
for name in linux utf8 latin; do
    through l Open "$work/$name.vtl" || { status=1; continue; }
    through s "Save As" "$work/$name-saved.vtl" || { status=1; continue; }
    # The save renames a complete file into place: once it is there it is whole.
    waitfor 30 "$name-saved.vtl" test -f "$work/$name-saved.vtl" || { status=1; continue; }
    cmp "$work/$name.vtl" "$work/$name-saved.vtl" || fail "$name.vtl saved differently"
done
stopprogram
exit $status
