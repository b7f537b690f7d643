; The Windows installer: Vantorello for the current user, no administrator rights asked.
; tools/installer-windows.sh writes the two file lists and calls makensis with:
;   VERSION   the program's version (1.2.3)
;   OUTFILE   the installer to write
;   ICON      the program's icon
;   LICENCE   the licence text shown before anything is installed
;   FILES     an include that installs every file of the zip's folder
;   UNFILES   an include that deletes those files, and the folders once they are empty
;   SIZE      the installed size in KiB, for Apps & features

Unicode true
; The 64-bit stub: the program is 64-bit, and a 32-bit installer would write to the
; redirected 32-bit view of the registry.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"

!define PRODUCT "Vantorello"
!define PROGID "Vantorello.ActionSet"
!define CLASSES "Software\Classes"
!define UNINSTALLKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantorello"
; SHChangeNotify: the file associations changed; no item named.
!define SHCNE_ASSOCCHANGED 0x08000000
!define SHCNF_IDLIST 0

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; A new version goes where the last one is.
InstallDirRegKey HKCU "${UNINSTALLKEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "CompanyName" "the Vantorello developers"
VIAddVersionKey "LegalCopyright" "Copyright (c) the Vantorello developers, MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vantorello.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Function .onInit
    SetShellVarContext current
    SetRegView 64
FunctionEnd

Function un.onInit
    SetShellVarContext current
    SetRegView 64
    ; A program that runs holds its files: nothing is taken away until it has ended.
retry:
    ClearErrors
    FileOpen $0 "$INSTDIR\vantorello.exe" a
    IfErrors 0 closed
    IfFileExists "$INSTDIR\vantorello.exe" 0 done
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "${PRODUCT} is running. Close it, then choose Retry." /SD IDCANCEL IDRETRY retry
    Abort
closed:
    FileClose $0
done:
FunctionEnd

Section "Vantorello"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\vantorello.exe" "" \
        "$INSTDIR\vantorello.exe" 0

    ; The file type, for this user: Windows merges HKCU\Software\Classes into HKCR.
    WriteRegStr HKCU "${CLASSES}\.vtl" "" "${PROGID}"
    WriteRegStr HKCU "${CLASSES}\.vtl\OpenWithProgids" "${PROGID}" ""
    WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "${PRODUCT} action set"
    WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" '"$INSTDIR\vantorello.exe",0'
    WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" \
        '"$INSTDIR\vantorello.exe" "%1"'

    WriteRegStr HKCU "${UNINSTALLKEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALLKEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALLKEY}" "Publisher" "the Vantorello developers"
    WriteRegStr HKCU "${UNINSTALLKEY}" "DisplayIcon" '"$INSTDIR\vantorello.exe",0'
    WriteRegStr HKCU "${UNINSTALLKEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALLKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALLKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALLKEY}" "EstimatedSize" ${SIZE}
    WriteRegDWORD HKCU "${UNINSTALLKEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALLKEY}" "NoRepair" 1

    System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i ${SHCNF_IDLIST}, p 0, p 0)'
SectionEnd

Section "Uninstall"
    ; Only the files the installer wrote, each by name: a set the user saved into the
    ; folder stays, and so does the folder with it.
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"

    DeleteRegKey HKCU "${CLASSES}\${PROGID}"
    DeleteRegValue HKCU "${CLASSES}\.vtl\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifempty HKCU "${CLASSES}\.vtl\OpenWithProgids"
    ; The extension's default stays when another program has taken it since.
    ReadRegStr $0 HKCU "${CLASSES}\.vtl" ""
    StrCmp $0 "${PROGID}" 0 +2
        DeleteRegValue HKCU "${CLASSES}\.vtl" ""
    DeleteRegKey /ifempty HKCU "${CLASSES}\.vtl"
    DeleteRegKey HKCU "${UNINSTALLKEY}"

    System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i ${SHCNF_IDLIST}, p 0, p 0)'
SectionEnd
