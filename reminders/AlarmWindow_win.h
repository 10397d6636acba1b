// What a due reminder does: the alarm window with its looping sound, or a computer action
// (lock, log off, restart, shut down, start a program) through the system-actions interface.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "reminders/ReminderRules.h"
#include "reminders/Scheduling.h"
#include "ui/Dialog_win.h"
#include "ui/TextLabel_win.h"
#include "ui/Window_win.h"

namespace rilo {

// The alarm window is modeless and no dialog loop of its own sees its keys: its list passes
// Esc and Enter to the window as IDCANCEL and IDOK.
class CCloseKeys : public CSubclass {
protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Dialog 208: one line per reminder fired into it, the selected reminder's body below in the
// reminder's own font and colours. Topmost; closed with its close box, Esc or Enter.
class CAlarmWindow : public CDialog {
public:
    // `gone` runs once the window has been destroyed, with the object unbound.
    CAlarmWindow(HWND owner, std::function<void()> gone);
    ~CAlarmWindow() override;

    // Creates and shows the window for its first reminder; false when it could not be made.
    bool Open(const ReminderRecord& record, bool late);
    // A further reminder: its line at the end. Label and caption stay; its sound starts only
    // while the window is silent.
    void Append(const ReminderRecord& record, bool late);

    const ReminderRecord& FirstRecord() const { return first_; }
    bool SoundStarted() const { return soundStarted_; }
    const CTextLabel& Body() const { return body_; }

protected:
    bool OnCommand(int id, int code, HWND control) override;
    void OnClose() override { EndDialog(IDCANCEL); }
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage() override;

private:
    void AddLine(const ReminderRecord& record, bool late);
    void Show(const ReminderRecord& record);
    void StartSound(const ReminderRecord& record);
    void StopSound();

    ReminderRecord first_;
    CTextLabel body_;
    CCloseKeys keys_;
    bool soundStarted_ = false;
    std::function<void()> gone_;
};

// The computer actions, with the shutdown privilege enabled for the call.
enum PowerOperation { kPowerLogOff = 0, kPowerLock = 1, kPowerOff = 2, kPowerRestart = 3 };
// False with the system's error number when the system refused.
bool PowerAction(int operation, DWORD* error);

// The program's firing: keeps the one alarm window, which the main window owns.
class CAlarmFiring : public ReminderFiring {
public:
    CAlarmFiring() = default;
    ~CAlarmFiring() override;
    CAlarmFiring(const CAlarmFiring&) = delete;
    CAlarmFiring& operator=(const CAlarmFiring&) = delete;

    void Fire(const ReminderRecord& record, bool late) override;

    // The owner of the alarm window and of the shell's open verb.
    void SetOwner(HWND owner) { owner_ = owner; }
    CAlarmWindow* Window() const { return window_.get(); }
    // Destroys the open alarm window (stopping the sound it started) and forgets it.
    void CloseAlarmWindow();

private:
    void ShowAlarm(const ReminderRecord& record, bool late);
    void RunProgram(const ReminderRecord& record);
    void Power(FiringStep step, int operation);

    HWND owner_ = nullptr;
    std::unique_ptr<CAlarmWindow> window_;
};

// The installed firing when it is the program's own, else nullptr.
CAlarmFiring* ProgramAlarmFiring();

}  // namespace rilo
