# The installer as a Windows user meets it: a silent install for this user only, the .vtl
# type's open command run as the shell runs it on a double click (the set opens, and a run of
# it clicks where it says), then a silent uninstall that takes away every file and key the
# installer made and nothing the user put beside them.
#   wine-test.sh --shell sh installer-test.sh PROGRAM.exe TARGETS.exe SETUP.exe
. "$(dirname "$0")/common.sh"
setup=$3
shellopen=$(dirname "$targets")/windows_shellopen.exe
# No menu entries or MIME types of the Linux desktop from wine's side of the shortcut.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-};winemenubuilder.exe=d"

# A folder as wine's programs see it, and as Linux does.
winvar() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unixpath() { winepath -u "$1" 2>/dev/null; }
# The default value (or the named one) of a key of the current user, empty when it is missing.
regvalue() {
    if [ $# -ge 2 ]; then
        set -- "$1" /v "$2"
    else
        set -- "$1" /ve
    fi
    wine reg query "HKCU\\$1" "$2" ${3:+"$3"} 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *[^ ].*  *REG_[A-Z_]*  *//p' | head -n 1
}
haskey() { wine reg query "HKCU\\$1" >/dev/null 2>&1; }
# Every key and value of the current user, to compare before and after.
snapshot() {
    wine reg export HKCU "$(winpath "$1.utf16")" /y >/dev/null 2>&1 &&
        iconv -f UTF-16 -t UTF-8 "$1.utf16" | tr -d '\r' | LC_ALL=C sort >"$1"
}

classes='Software\Classes'
uninstallkey='Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantorello'
localappdata=$(winvar LOCALAPPDATA)
expected="$localappdata\\Programs\\Vantorello"
startmenu=$(unixpath "$(winvar APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")/Vantorello.lnk

snapshot "$work/before.reg" || { echo "cannot read the registry"; exit 1; }
wine "$setup" /S >"$work/setup.out" 2>&1 || fail "the installer exited with $?"
# Wine writes the registry when asked for it; the installer's own process is gone by now.
location=$(regvalue "$uninstallkey" InstallLocation)
[ "$location" = "$expected" ] || fail "installed into \"$location\", not \"$expected\""
instdir=$(unixpath "$expected")
for file in vantorello.exe uninstall.exe Qt6Core.dll platforms/qwindows.dll LICENSE.txt \
    Qt-NOTICE.txt examples/demo.vtl; do
    [ -f "$instdir/$file" ] || fail "no $file in the installed folder"
done
[ -f "$startmenu" ] || fail "no Start-menu entry"
type=$(regvalue "$classes\\.vtl")
[ "$type" = Vantorello.ActionSet ] || fail ".vtl is of the type \"$type\""
icon=$(regvalue "$classes\\Vantorello.ActionSet\\DefaultIcon")
[ "$icon" = "\"$expected\\vantorello.exe\",0" ] || fail "the type's icon is \"$icon\""
command=$(regvalue "$classes\\Vantorello.ActionSet\\shell\\open\\command")
[ "$command" = "\"$expected\\vantorello.exe\" \"%1\"" ] || fail "the open command is \"$command\""
for value in DisplayName UninstallString QuietUninstallString DisplayVersion; do
    [ -n "$(regvalue "$uninstallkey" $value)" ] || fail "Apps & features has no $value"
done

# A double click on a set in a folder whose name has a blank.
starttargets
clickx=$((padx + 29)) clicky=$((pady + 41))
folder=$(unixpath 'C:\some folder')
mkdir -p "$folder"
vtl "$folder/x.vtl" <<EOF
1 1 Left_Click $clickx $clicky 1
EOF
wine "$shellopen" 'C:\some folder\x.vtl' "$(winpath "$work/quit")" >"$work/opened.txt" 2>&1 &
opener=$!
pids="$pids $opener"
waitfor 60 "the window \"Vantorello\"" haswindow Vantorello || { cat "$work/opened.txt"; exit 1; }
started=$(head -n 1 "$work/opened.txt" | tr -d '\r')
[ "$started" = "\"$expected\\vantorello.exe\" \"C:\\some folder\\x.vtl\"" ] ||
    fail "the shell would start: $started"
# The set is the one opened: F6 runs it, and its one action clicks the pad where it says.
waitfor 30 "the focus in the main window" focusis Vantorello || status=1
xdotool key F6
events=$work/events.txt
waitfor 60 "the set's click on the pad" grep -q "WM_LBUTTONUP" "$events" || status=1
seen=$(grep -m1 " WM_LBUTTONDOWN " "$events" | cut -d' ' -f3-)
[ "$seen" = "29 41" ] || fail "the click came at (${seen:-nowhere}), expected (29 41)"
xdotool key F6
: >"$work/quit"
# The helper ends the program when the file "quit" appears (so does the end of the test);
# the target windows go with it.
waitfor 30 "the program to close" gone Vantorello || status=1
# The opener returns once the program's process has ended, and with it its hold on its files.
waitfor 30 "the program to end" sh -c '! kill -0 "$1"' - "$opener" || status=1
rm -f "$work/quit"

# Something of the user's in the program's folder stays, and the folder with it.
printf 'mine\r\n' >"$instdir/mine.vtl"
wine "$instdir/uninstall.exe" /S >"$work/uninstall.out" 2>&1 || fail "the uninstaller exited with $?"
# The uninstaller goes on from a copy of itself in the temporary folder.
waitfor 60 "the uninstaller to finish" sh -c '! test -e "$1/uninstall.exe" && ! test -e "$1/vantorello.exe"' - "$instdir" || status=1
waitfor 30 "the Apps & features entry to go" sh -c "! wine reg query 'HKCU\\$uninstallkey' >/dev/null 2>&1" ||
    status=1
left=$(cd "$instdir" 2>/dev/null && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "./mine.vtl " ] || fail "left in the folder: ${left:-nothing, not even the user's file}"
rm -f "$instdir/mine.vtl"
rmdir "$instdir"
[ ! -e "$startmenu" ] || fail "the Start-menu entry stayed"
for key in "$classes\\.vtl" "$classes\\Vantorello.ActionSet" "$uninstallkey"; do
    ! haskey "$key" || fail "the key $key stayed"
done
snapshot "$work/after.reg" || { echo "cannot read the registry"; exit 1; }
ours=$(LC_ALL=C comm -13 "$work/before.reg" "$work/after.reg" | grep -i -e vantorello -e '\.vtl')
[ -z "$ours" ] || fail "left in the registry: $ours"
exit $status
