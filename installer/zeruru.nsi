; The installer of Ardentis Zeruru (NSIS). Built by scripts/build-windows.sh:
;   makensis -DVERSION=a.b.c.d -DPROGRAM=<zeruru.exe> -DOUTFILE=<setup.exe> installer/zeruru.nsi
; Installs the program for every user, registers the "arsb:" link protocol and the launch file
; (extension .arsb, type application/x-arsb) to start it with the link or the file's path as its
; one argument, and adds the uninstaller, which takes all of it away again. Installing needs an
; administrator (the machine-wide registrations); the program itself then runs as any user.

Unicode true
; A 64-bit installer for the 64-bit program: it does not start on 32-bit Windows at all.
Target amd64-unicode
!include "LogicLib.nsh"

!ifndef VERSION
  !error "VERSION is required (-DVERSION=a.b.c.d)"
!endif
!ifndef PROGRAM
  !error "PROGRAM is required (-DPROGRAM=path of zeruru.exe)"
!endif
!ifndef OUTFILE
  !define OUTFILE "zeruru-setup-${VERSION}.exe"
!endif

!define PRODUCT "Ardentis Zeruru"
!define COMPANY "Ardentis Computing"
!define PROTOCOL "arsb"
!define EXTENSION ".arsb"
!define MIME_TYPE "application/x-arsb"
!define PROGID "ArdentisZeruru.Launch"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ArdentisZeruru"
!define SETTINGS_KEY "Software\${COMPANY}\${PRODUCT}"
!define EMULATION_KEY "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${COMPANY}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${COMPANY}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File "/oname=zeruru.exe" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The link protocol: "arsb:..." starts the program with the whole link.
  WriteRegStr HKCR "${PROTOCOL}" "" "URL:${PRODUCT} Protocol"
  WriteRegStr HKCR "${PROTOCOL}" "URL Protocol" ""
  WriteRegStr HKCR "${PROTOCOL}\DefaultIcon" "" '"$INSTDIR\zeruru.exe",0'
  WriteRegStr HKCR "${PROTOCOL}\shell\open\command" "" '"$INSTDIR\zeruru.exe" "%1"'

  ; The launch file: its type and extension, opened with the file's path.
  WriteRegStr HKCR "${PROGID}" "" "${PRODUCT} launch file"
  WriteRegDWORD HKCR "${PROGID}" "EditFlags" 0x00010000
  WriteRegStr HKCR "${PROGID}\DefaultIcon" "" '"$INSTDIR\zeruru.exe",0'
  WriteRegStr HKCR "${PROGID}\shell\open\command" "" '"$INSTDIR\zeruru.exe" "%1"'
  WriteRegStr HKCR "${EXTENSION}" "" "${PROGID}"
  WriteRegStr HKCR "${EXTENSION}" "Content Type" "${MIME_TYPE}"
  WriteRegStr HKCR "MIME\Database\Content Type\${MIME_TYPE}" "Extension" "${EXTENSION}"

  ; Programs and Features.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\zeruru.exe",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\zeruru.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegKey HKCR "${PROTOCOL}"
  DeleteRegKey HKCR "${PROGID}"
  ; The extension and the type only while they still name this program.
  ReadRegStr $0 HKCR "${EXTENSION}" ""
  ${If} $0 == "${PROGID}"
    DeleteRegKey HKCR "${EXTENSION}"
  ${EndIf}
  ReadRegStr $0 HKCR "MIME\Database\Content Type\${MIME_TYPE}" "Extension"
  ${If} $0 == "${EXTENSION}"
    DeleteRegKey HKCR "MIME\Database\Content Type\${MIME_TYPE}"
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; What the program itself may have left: the upgrade check's settings, and the document mode
  ; of a session that did not end normally (for the user who uninstalls).
  DeleteRegKey HKLM "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${COMPANY}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\${COMPANY}"
  DeleteRegValue HKCU "${EMULATION_KEY}" "zeruru.exe"
SectionEnd
