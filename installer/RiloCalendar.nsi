; The per-user installer of RiloCalendar: no administrator rights, the user's local programs
; folder, a Start-menu shortcut and an entry in the user's list of apps. An upgrade keeps the
; user's database, note bodies and profile; the uninstaller asks before removing them.
;
; scripts/package.sh runs makensis with these defined:
;   VERSION    the program's version text
;   PAYLOAD    the folder holding every delivered file, as the program directory holds them
;   FILELIST   an include file of the payload's files and folders (macros RiloRemoveFiles,
;              RiloRemoveFolders), so the uninstaller removes exactly what was installed; the
;              user's files (the database, holidays.txt) are not in it
;
; The uninstaller asks before it removes the user's data; "uninstall.exe /S" keeps it and
; "uninstall.exe /S /REMOVEDATA" removes it unasked.
;   OUTFILE    the installer to write
;   SIZE_KB    the payload's size, shown in the list of apps
;   ICON       the program's icon
;   VERSION_QUAD  the version as four numbers, for the installer's version resource

Unicode true
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "${FILELIST}"

!define PRODUCT "Rilo日历"
!define MUTEX "RiloCalendar"
!define HOST_CLASS "RiloCalendarHostFrame"
!define QUIT_REQUEST "RiloCalendarQuitRequest"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\RiloCalendar"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define DATABASE "RiloCalendar.dll"
!define HOLIDAYS "holidays.txt"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\RiloCalendar"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\RiloCalendar.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "${PRODUCT}"

; Ends a running copy: the program allows one copy, which holds the mutex, and its files cannot
; be replaced while it runs. Its hidden host frame takes the quit request and leads to its
; process. Sets $0 to 1 when no copy runs any more.
!macro RiloEndProgram un
; Waits up to ten seconds for the mutex to go; $1 is 0 when it went.
Function ${un}RiloWaitForExit
    StrCpy $5 0
    ${Do}
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${MUTEX}") p .r1'
        ${If} $1 = 0
            Return
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r1)'
        IntOp $5 $5 + 1
        ${If} $5 > 50
            Return
        ${EndIf}
        Sleep 200
    ${Loop}
FunctionEnd

Function ${un}RiloEndProgram
    StrCpy $0 1
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${MUTEX}") p .r1'
    ${If} $1 = 0
        Return
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r1)'
    MessageBox MB_OKCANCEL|MB_ICONINFORMATION "${PRODUCT}正在运行，需要先结束它。" /SD IDOK IDOK end
    StrCpy $0 0
    Return
end:
    ; Asked first, it ends as by its quit command: the taskbar clock is given back, the tray icon
    ; removed, what is typed into its notes and the widgets' places kept.
    FindWindow $2 "${HOST_CLASS}"
    ${If} $2 <> 0
        System::Call 'user32::RegisterWindowMessageW(w "${QUIT_REQUEST}") i .r6'
        System::Call 'user32::PostMessageW(p r2, i r6, p 0, p 0)'
        Call ${un}RiloWaitForExit
        ${If} $1 = 0
            Return
        ${EndIf}
    ${EndIf}
    ; Still running (a dialog of it is open): ended the hard way, as the user agreed.
    FindWindow $2 "${HOST_CLASS}"
    ${If} $2 <> 0
        System::Call 'user32::GetWindowThreadProcessId(p r2, *i .r3)'
        ; PROCESS_TERMINATE | SYNCHRONIZE
        System::Call 'kernel32::OpenProcess(i 0x00100001, i 0, i r3) p .r4'
        ${If} $4 <> 0
            System::Call 'kernel32::TerminateProcess(p r4, i 1)'
            System::Call 'kernel32::WaitForSingleObject(p r4, i 10000)'
            System::Call 'kernel32::CloseHandle(p r4)'
        ${EndIf}
    ${EndIf}
    ; The mutex goes with the process that held it.
    Call ${un}RiloWaitForExit
    ${If} $1 <> 0
        StrCpy $0 0
    ${EndIf}
FunctionEnd
!macroend
!insertmacro RiloEndProgram ""
!insertmacro RiloEndProgram "un."

; Set when a hook library had to be set aside: the folder can then only go at the next restart.
Var RiloAside

; A taskbar may still hold a hook library loaded: for a moment after the program gave its clock
; back, or until the shell restarts after the program was ended the hard way. Such a file can be
; neither replaced nor deleted, but it can be renamed. Waited for five seconds, it is set aside
; under a new name; the program deletes it at its next start, Windows at the next restart where
; the rights allow. Takes the file's name in $INSTDIR on the stack.
!macro RiloFreeLibrary un
Function ${un}RiloFreeLibrary
    Exch $R0
    Push $R1
    Push $R2
    StrCpy $R1 0
    ${DoWhile} ${FileExists} "$INSTDIR\$R0"
        ClearErrors
        Delete "$INSTDIR\$R0"
        ${IfNot} ${Errors}
            ${Break}
        ${EndIf}
        IntOp $R1 $R1 + 1
        ${If} $R1 > 25
            System::Call 'kernel32::GetTickCount() i .R2'
            Rename "$INSTDIR\$R0" "$INSTDIR\$R0.old$R2"
            Delete /REBOOTOK "$INSTDIR\$R0.old$R2"
            StrCpy $RiloAside 1
            ${Break}
        ${EndIf}
        Sleep 200
    ${Loop}
    Pop $R2
    Pop $R1
    Pop $R0
FunctionEnd

Function ${un}RiloFreeLibraries
    ; Those set aside by an earlier run, where no shell holds them any more.
    Delete "$INSTDIR\RiloHook*.dll.old*"
    Push "RiloHook.dll"
    Call ${un}RiloFreeLibrary
    Push "RiloHook64.dll"
    Call ${un}RiloFreeLibrary
FunctionEnd
!macroend
!insertmacro RiloFreeLibrary ""
!insertmacro RiloFreeLibrary "un."

Section "Install"
    Call RiloEndProgram
    ${If} $0 = 0
        MessageBox MB_ICONSTOP "请先退出${PRODUCT}，再运行安装程序。" /SD IDOK
        SetErrorLevel 2
        Abort
    ${EndIf}
    ; A memo folder found by the first install here is not ours: the uninstaller never empties
    ; it. Upgrades keep what the first install found.
    ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
        ${If} ${FileExists} "$INSTDIR\memo\*.*"
            WriteRegDWORD HKCU "${UNINSTALL_KEY}" "ForeignMemo" 1
        ${Else}
            DeleteRegValue HKCU "${UNINSTALL_KEY}" "ForeignMemo"
        ${EndIf}
    ${EndIf}
    SetOutPath "$INSTDIR"
    Call RiloFreeLibraries
    ; The database holds the user's festivals, reminders, notes and settings: the delivered one
    ; goes in only where none is. So does holidays.txt, which the user may have replaced by a
    ; newer arrangement; an older one left there is harmless, as the newer built-in one wins.
    File /r /x "${DATABASE}" /x "${HOLIDAYS}" "${PAYLOAD}/*"
    SetOverwrite off
    File "${PAYLOAD}/${DATABASE}"
    File "${PAYLOAD}/${HOLIDAYS}"
    SetOverwrite on
    WriteUninstaller "$INSTDIR\uninstall.exe"

    SetShellVarContext current
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\RiloCalendar.exe" "" "$INSTDIR\RiloCalendar.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\RiloCalendar.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Var RemoveData
Var ForeignMemo

Section "Uninstall"
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/REMOVEDATA" $R1
    ${If} ${Errors}
        StrCpy $RemoveData 0
    ${Else}
        StrCpy $RemoveData 1
    ${EndIf}
    ReadRegDWORD $ForeignMemo HKCU "${UNINSTALL_KEY}" "ForeignMemo"
    Call un.RiloEndProgram
    ${If} $0 = 0
        MessageBox MB_ICONSTOP "请先退出${PRODUCT}，再卸载。" /SD IDOK
        SetErrorLevel 2
        Abort
    ${EndIf}
    Call un.RiloFreeLibraries
    !insertmacro RiloRemoveFiles
    Delete "$INSTDIR\uninstall.exe"

    ; Start with Windows: the user's entry, and one an older release left for the machine
    ; (which only succeeds where the rights allow).
    DeleteRegValue HKCU "${RUN_KEY}" "RiloCalendar"
    DeleteRegValue HKLM "${RUN_KEY}" "RiloCalendar"

    SetShellVarContext current
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"

    ; The user's data stays unless the user says otherwise; a silent uninstall keeps it unless
    ; told /REMOVEDATA.
    ${If} ${Silent}
    ${AndIf} $RemoveData = 1
        Goto remove
    ${EndIf}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
        "是否同时删除你的数据（节日、提醒、便签和设置）？$\r$\n选择“否”则保留在 $INSTDIR 中，重新安装后继续使用。" \
        /SD IDNO IDNO keep
remove:
    Delete "$INSTDIR\${DATABASE}"
    Delete "$INSTDIR\RiloCalendar.ini"
    Delete "$INSTDIR\${HOLIDAYS}"
    ; Only the note bodies the program writes, and the folder once it is empty: a file of any
    ; other kind there is not ours, and a folder that was there before the install stays whole.
    ${If} $ForeignMemo != 1
        Delete "$INSTDIR\memo\*.dat"
        Delete "$INSTDIR\memo\*.dat.new"
        RMDir "$INSTDIR\memo"
    ${EndIf}
keep:
    !insertmacro RiloRemoveFolders
    ${If} $RiloAside = 1
        RMDir /REBOOTOK "$INSTDIR"
    ${Else}
        RMDir "$INSTDIR"
    ${EndIf}
SectionEnd
