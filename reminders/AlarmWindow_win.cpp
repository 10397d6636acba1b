#include "reminders/AlarmWindow_win.h"

#include <mmsystem.h>

#include "base/SoundGate.h"
#include "resources/resource.h"
#include "ui/DataExchange_win.h"
#include "ui/Files_win.h"
#include "ui/ListHelpers_win.h"
#include "ui/Prompts_win.h"
#include "ui/SystemActions_win.h"
#include "ui/WideText_win.h"

namespace rilo {

namespace {

LabelStyle StyleOf(const ReminderRecord& r) {
    LabelStyle style;
    if (!r.fontName.empty()) style.face = Wide(r.fontName);
    if (r.fontSize > 0) style.points = r.fontSize;
    style.bold = r.bold != 0;
    style.italic = r.italic != 0;
    style.underline = r.underline != 0;
    style.text = static_cast<COLORREF>(r.textColour) & 0xFFFFFF;
    style.back = static_cast<COLORREF>(r.backgroundColour) & 0xFFFFFF;
    return style;
}

// The firing runs inside the due check, with no window of ours in front: its messages must be.
constexpr UINT kInFront = MB_TOPMOST | MB_SETFOREGROUND;

void TellFailure(FiringStep step, const std::wstring& reason) {
    ShowError(nullptr, std::string(FiringFailureText(step)) + ": " + Gbk(reason), MB_ICONSTOP | kInFront);
}

}  // namespace

LRESULT CCloseKeys::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && (wParam == VK_ESCAPE || wParam == VK_RETURN)) {
        // Posted: the list is destroyed with the window, not inside its own key message.
        PostMessageW(GetParent(Hwnd()), WM_COMMAND, wParam == VK_ESCAPE ? IDCANCEL : IDOK, 0);
        return 0;
    }
    return CSubclass::HandleMessage(message, wParam, lParam);
}

CAlarmWindow::CAlarmWindow(HWND owner, std::function<void()> gone)
    : CDialog(IDD_ALARM, owner), gone_(std::move(gone)) {}

CAlarmWindow::~CAlarmWindow() {
    if (Hwnd()) StopSound();  // destroyed with the object, the window never sees WM_DESTROY
}

bool CAlarmWindow::Open(const ReminderRecord& record, bool late) {
    if (!CreateModeless()) return false;
    body_.AttachLabel(Item(IDC_ALARM_BODY));
    keys_.Attach(Item(IDC_ALARM_LIST));
    CentreOnDesktop(Hwnd());
    if (AlarmPlaysSound(record)) StartSound(record);
    SetWindowPos(Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Show(record);
    first_ = record;
    AddLine(record, late);
    ShowWindow(Hwnd(), SW_SHOW);
    return true;
}

void CAlarmWindow::Append(const ReminderRecord& record, bool late) {
    AddLine(record, late);
    if (!soundStarted_ && AlarmPlaysSound(record)) StartSound(record);
}

void CAlarmWindow::AddLine(const ReminderRecord& record, bool late) {
    HWND list = Item(IDC_ALARM_LIST);
    const int index = AddListItem(list, AlarmLine(record, late), record.id);
    SendMessageW(list, LB_SETTOPINDEX, index, 0);
}

void CAlarmWindow::Show(const ReminderRecord& record) {
    body_.SetStyle(StyleOf(record));
    body_.SetText(record.body);
    SetWindowTextW(Hwnd(), Wide(AlarmTitle(record.subject)).c_str());
}

void CAlarmWindow::StartSound(const ReminderRecord& record) {
    const std::wstring path = Wide(record.soundFile);
    // A file only: a missing one must not turn into the system's default sound.
    if (!FileIsReadable(path)) return;
    if (!CurrentSystemActions().PlaySoundFile(path, SND_ASYNC | SND_LOOP | SND_NODEFAULT)) return;
    soundStarted_ = true;
    SetAlarmSoundPlaying(true);
}

void CAlarmWindow::StopSound() {
    if (!soundStarted_) return;
    CurrentSystemActions().StopSound();
    soundStarted_ = false;
    SetAlarmSoundPlaying(false);
}

bool CAlarmWindow::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDC_ALARM_LIST:
        if (code == LBN_SELCHANGE) {
            const LPARAM reminderId = SelectedListData(Item(IDC_ALARM_LIST));
            ReminderRecord record;
            if (reminderId >= 0 && LoadReminder(static_cast<std::int32_t>(reminderId), &record)) Show(record);
        }
        return true;
    case IDOK:
    case IDCANCEL:
        // Enter and Esc close the window like its close box: hidden, its sound would loop on.
        OnClose();
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

INT_PTR CAlarmWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) StopSound();
    return CDialog::HandleMessage(message, wParam, lParam);
}

void CAlarmWindow::OnFinalMessage() {
    if (gone_) gone_();  // may delete this object: nothing follows
}

bool PowerAction(int operation, DWORD* error) {
    SystemActions& actions = CurrentSystemActions();
    actions.SetShutdownPrivilege(true);  // without it the lock and log off still work
    DWORD code = ERROR_INVALID_PARAMETER;
    bool ok = false;
    switch (operation) {
    case kPowerLogOff: ok = actions.ExitWindowsSession(EWX_LOGOFF, &code); break;
    case kPowerLock: ok = actions.LockWorkstation(&code); break;
    case kPowerOff: ok = actions.ExitWindowsSession(EWX_POWEROFF, &code); break;
    case kPowerRestart: ok = actions.RestartComputer(&code); break;
    default: break;
    }
    actions.SetShutdownPrivilege(false);
    if (error) *error = ok ? ERROR_SUCCESS : code;
    return ok;
}

CAlarmFiring::~CAlarmFiring() { CloseAlarmWindow(); }

void CAlarmFiring::CloseAlarmWindow() {
    if (window_ && window_->Hwnd()) {
        window_->EndDialog(IDCANCEL);  // its final message resets window_
    }
    window_.reset();
}

void CAlarmFiring::Fire(const ReminderRecord& record, bool late) {
    const FiringStep step = PlanFiring(record, late);
    switch (step) {
    case FiringStep::kShowAlarm: ShowAlarm(record, late); break;
    case FiringStep::kLock: Power(step, kPowerLock); break;
    case FiringStep::kLogOff: Power(step, kPowerLogOff); break;
    case FiringStep::kRestart: Power(step, kPowerRestart); break;
    case FiringStep::kPowerOff: Power(step, kPowerOff); break;
    case FiringStep::kRunProgram: RunProgram(record); break;
    case FiringStep::kNothing: break;
    }
}

void CAlarmFiring::ShowAlarm(const ReminderRecord& record, bool late) {
    if (window_ && window_->Hwnd()) {
        window_->Append(record, late);
        return;
    }
    window_ = std::make_unique<CAlarmWindow>(owner_, [this] { window_.reset(); });
    if (!window_->Open(record, late)) window_.reset();
}

void CAlarmFiring::Power(FiringStep step, int operation) {
    const char* question = PowerQuestion(step);
    if (*question) {
        const int answer = CurrentPrompts().Message(GetDesktopWindow(), Wide(question), Wide("操作提示"),
                                                    MB_YESNO | MB_ICONQUESTION | kInFront);
        if (answer != IDYES) return;
    }
    if (operation != kPowerLock && owner_) {
        // The owner is asked what the system will ask once the action runs, so that it saves
        // first rather than race the session's end.
        SendMessageW(owner_, WM_QUERYENDSESSION, 0, operation == kPowerLogOff ? ENDSESSION_LOGOFF : 0);
    }
    DWORD error = ERROR_SUCCESS;
    if (!PowerAction(operation, &error)) TellFailure(step, ErrorText(error));
}

void CAlarmFiring::RunProgram(const ReminderRecord& record) {
    if (record.programPath.empty()) return;
    const std::wstring path = Wide(record.programPath);
    if (!FileIsReadable(path)) {
        TellFailure(FiringStep::kRunProgram, ErrorText(ERROR_FILE_NOT_FOUND) + L" " + path);
        return;
    }
    const INT_PTR result = CurrentSystemActions().ShellOpen(owner_, path, L"", L"", SW_SHOWNORMAL);
    if (result <= 32) TellFailure(FiringStep::kRunProgram, ErrorText(static_cast<DWORD>(result)));
}

CAlarmFiring* ProgramAlarmFiring() { return dynamic_cast<CAlarmFiring*>(CurrentReminderFiring()); }

}  // namespace rilo
