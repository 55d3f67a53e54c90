; The Windows installer: velotrap-<version>-setup.exe. scripts/package-windows runs makensis with
;   -DVERSION=<a.b.c.d> -DFILES=<folder of the files to install> -DOUTFILE=<setup.exe>
; It installs both programs, the resource libraries, the sample database and the marker of an
; installed layout (by which the programs write into %APPDATA% and %LOCALAPPDATA%, never beside
; themselves) into Program Files, with a Start-menu entry and an entry in Add/Remove Programs.
; The uninstaller removes exactly what was installed: the user's folders stay.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velotrap"

Name "Velotrap"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Velotrap"
Icon "${FILES}\velotrap.ico"
UninstallIcon "${FILES}\velotrap.ico"
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "Velotrap"
VIAddVersionKey "FileDescription" "Velotrap setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "The Velotrap developers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "Velotrap"
    SetOutPath "$INSTDIR"
    File "${FILES}\velotrap.exe"
    File "${FILES}\velotrap-cli.exe"
    File "${FILES}\icons.dll"
    File "${FILES}\sound.dll"
    File "${FILES}\SpeedCam.txt"
    File "${FILES}\installed-layout"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Velotrap.lnk" "$INSTDIR\velotrap.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Velotrap"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Velotrap developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velotrap.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Velotrap.lnk"
    Delete "$INSTDIR\velotrap.exe"
    Delete "$INSTDIR\velotrap-cli.exe"
    Delete "$INSTDIR\icons.dll"
    Delete "$INSTDIR\sound.dll"
    Delete "$INSTDIR\SpeedCam.txt"
    Delete "$INSTDIR\installed-layout"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
