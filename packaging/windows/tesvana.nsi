; The Windows installer: installs the program for the current user only, so
; no administrator rights are asked for, under
; %LOCALAPPDATA%\Programs\Tesvana, with a Start-menu entry and an
; uninstaller listed in the user's "Aplicaciones". In Spanish, as the program.
; The folder is laid out as on Linux: bin\tesvana.exe with the Qt and MinGW
; libraries beside it, and the printing module in lib\tesvana, where the
; program looks for it.
;
; makensis -DVERSION=1.0.0 -DSTAGE=<folder with the program> -DFILES=<list>
;   -DICON=<tesvana.ico> -DOUTFILE=<installer.exe> tesvana.nsi
; FILES names an include written by scripts/build-windows: the File lines
; of everything in STAGE and the Delete and RMDir lines that remove exactly
; those, so that uninstalling never removes anything the installer did not
; put there, whatever folder the user chose.
Unicode true
; The 64-bit stub, as the program: Wine then needs no 32-bit half to run it.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tesvana"

Name "Tesvana ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tesvana"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText " "

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\tesvana.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "Tesvana"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de Tesvana"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "Tesvana"

Section "Tesvana"
    SetShellVarContext current
    !define INSTALL_FILES
    !include "${FILES}"
    !undef INSTALL_FILES
    WriteUninstaller "$INSTDIR\desinstalar.exe"
    CreateShortcut "$SMPROGRAMS\Tesvana.lnk" "$INSTDIR\bin\tesvana.exe" "" "$INSTDIR\bin\tesvana.exe" 0 \
        SW_SHOWNORMAL "" "Calculadora de ramas de módulos fotovoltaicos"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tesvana"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\tesvana.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The user's own components (in %APPDATA%) are the user's: they stay.
Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Tesvana.lnk"
    !define UNINSTALL_FILES
    !include "${FILES}"
    !undef UNINSTALL_FILES
    Delete "$INSTDIR\desinstalar.exe"
    RMDir "$INSTDIR"
    ; Made by the installer where no program had been installed per user before.
    RMDir "$LOCALAPPDATA\Programs"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
