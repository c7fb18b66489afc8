; The KAVEX installer: kavex.exe and kavex.lsp under Program Files, a Start
; menu entry, an optional desktop shortcut, and an uninstaller listed among
; the installed apps. Pages in Japanese or English, as Windows' language is.
; Built by installer/CMakeLists.txt, which names in BUILD_NSH the files and
; the version (makensis -DBUILD_NSH=...).
;
; The uninstaller removes the program, its shortcuts and its registration,
; and the files KAVEX handed to the CAD application; the user's settings
; and views (%APPDATA%\KAVEX) only when the user ticks the box for them.
; A silent uninstall (/S) keeps them.

; A 64-bit installer for the 64-bit program: Wine without its 32-bit part
; runs it too. (Unicode comes with the target.)
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "${BUILD_NSH}"
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KAVEX"
!define PROGRAM_KEY "Software\KAVEX"
; The main window's class: the program is running while it exists.
!define KAVEX_WINDOW_CLASS "KavexMainWindow"

Name "KAVEX"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\KAVEX"
RequestExecutionLevel admin
BrandingText "KAVEX ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
; The picture of the first and the last page (scripts/make-icon.sh).
!define MUI_WELCOMEFINISHPAGE_BITMAP "${__FILEDIR__}/welcome.bmp"

!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$(FinishText)"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_TEXT_TOP "$(UnComponentsText)"
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; The first is the language of a Windows that is neither.
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

LangString WelcomeText ${LANG_JAPANESE} "KAVEX ${VERSION} をインストールします。$\r$\n$\r$\nKAVEX は、CAD 図面に描いた三面図 (右立面・左立面・平面) から透視図を作り、ブロックとして図面に挿入するツールです。$\r$\n$\r$\n$_CLICK"
LangString WelcomeText ${LANG_ENGLISH} "This installs KAVEX ${VERSION}.$\r$\n$\r$\nKAVEX turns three orthographic views drawn in a CAD drawing (right elevation, left elevation, plan) into a perspective drawing and inserts it into the drawing as a block.$\r$\n$\r$\n$_CLICK"
LangString SecProgramName ${LANG_JAPANESE} "KAVEX (プログラム)"
LangString SecProgramName ${LANG_ENGLISH} "KAVEX (the program)"
LangString SecDesktopName ${LANG_JAPANESE} "デスクトップにショートカットを作る"
LangString SecDesktopName ${LANG_ENGLISH} "A shortcut on the desktop"
LangString SecDataName ${LANG_JAPANESE} "設定と保存した三面図も削除する"
LangString SecDataName ${LANG_ENGLISH} "Also remove the settings and the saved views"
LangString UnComponentsText ${LANG_JAPANESE} "KAVEX を削除します。設定と保存した三面図 (%APPDATA%\KAVEX) は、チェックを入れたときだけ削除します。"
LangString UnComponentsText ${LANG_ENGLISH} "KAVEX will be removed. Its settings and saved views (%APPDATA%\KAVEX) are removed only when ticked."
LangString FinishText ${LANG_JAPANESE} "KAVEX をインストールしました。スタート メニューから起動できます。$\r$\n$\r$\nCAD からコマンド KAVEX で起動するには、インストール先の kavex.lsp を CAD の APPLOAD で読み込むか、スタートアップ スイートに登録してください。"
LangString FinishText ${LANG_ENGLISH} "KAVEX has been installed. Start it from the Start menu.$\r$\n$\r$\nTo start it with the command KAVEX in the CAD application, load kavex.lsp of the installation folder with APPLOAD there, or add it to the startup suite."
LangString CloseKavex ${LANG_JAPANESE} "KAVEX が起動しています。KAVEX を終了してから「再試行」を押してください。"
LangString CloseKavex ${LANG_ENGLISH} "KAVEX is running. Close it, then press Retry."

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "KAVEX"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "KAVEX セットアップ"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "KAVEX"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "KAVEX Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"

; Waits until no KAVEX runs, asking the user to close it; gives up when the
; user cancels, and at once in a silent run.
!macro WAIT_FOR_KAVEX_CLOSED
  ${Do}
    FindWindow $0 "${KAVEX_WINDOW_CLASS}"
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(CloseKavex)" /SD IDCANCEL IDRETRY +2
    Abort
  ${Loop}
!macroend

Function .onInit
  SetRegView 64
  ; An update goes where the last installation went, unless /D names a
  ; folder.
  ${If} $INSTDIR == "$PROGRAMFILES64\KAVEX"
    ReadRegStr $0 HKLM "${PROGRAM_KEY}" "InstallDir"
    ${If} $0 != ""
      StrCpy $INSTDIR $0
    ${EndIf}
  ${EndIf}
  !insertmacro WAIT_FOR_KAVEX_CLOSED
FunctionEnd

Section "$(SecProgramName)" SecProgram
  SectionIn RO
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=kavex.exe" "${EXE}"
  File "/oname=kavex.lsp" "${LSP}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\KAVEX.lnk" "$INSTDIR\kavex.exe" "" "$INSTDIR\kavex.exe" 0

  ; Where kavex.lsp finds the program: in both registry views, for the CAD
  ; application of either bitness.
  SetRegView 32
  WriteRegStr HKLM "${PROGRAM_KEY}" "InstallDir" "$INSTDIR"
  SetRegView 64
  WriteRegStr HKLM "${PROGRAM_KEY}" "InstallDir" "$INSTDIR"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "KAVEX"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kavex.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "$(SecDesktopName)" SecDesktop
  SetShellVarContext all
  CreateShortcut "$DESKTOP\KAVEX.lnk" "$INSTDIR\kavex.exe" "" "$INSTDIR\kavex.exe" 0
SectionEnd

Function un.onInit
  SetRegView 64
  !insertmacro WAIT_FOR_KAVEX_CLOSED
FunctionEnd

Section "-un.Program"
  SetShellVarContext all
  Delete "$SMPROGRAMS\KAVEX.lnk"
  Delete "$DESKTOP\KAVEX.lnk"
  Delete "$INSTDIR\kavex.exe"
  Delete "$INSTDIR\kavex.lsp"
  ; The files handed to the CAD application, wherever the program kept
  ; them: its own folder when it ran there, the local application data of
  ; the user who uninstalls, the temp folder.
  Delete "$INSTDIR\kavex.dxf"
  Delete "$INSTDIR\kavex_??????_??????*.dxf"
  SetShellVarContext current
  Delete "$LOCALAPPDATA\KAVEX\kavex.dxf"
  Delete "$LOCALAPPDATA\KAVEX\kavex_??????_??????*.dxf"
  RMDir "$LOCALAPPDATA\KAVEX"
  Delete "$TEMP\KAVEX\kavex.dxf"
  Delete "$TEMP\KAVEX\kavex_??????_??????*.dxf"
  RMDir "$TEMP\KAVEX"
  SetShellVarContext all

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "${PROGRAM_KEY}"
  SetRegView 32
  DeleteRegKey HKLM "${PROGRAM_KEY}"
  SetRegView 64
SectionEnd

; Unticked unless the user ticks it.
Section /o "un.$(SecDataName)" SecData
  SetShellVarContext current
  RMDir /r "$APPDATA\KAVEX"
  SetShellVarContext all
  Delete "$INSTDIR\kavex.ini"
  Delete "$INSTDIR\kavex.views.dxf"
  Delete "$INSTDIR\kavex.viewpoints.txt"
SectionEnd

; Last: the folder goes once empty; anything else the user put there stays,
; and the folder with it.
Section "-un.Folder"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
