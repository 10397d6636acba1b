// The "同步" page of the settings dialog: the account (server address, user, password,
// calendar), automatic sync on or off, the last result with its time and counts, the conflict
// copies (opened in the reminder editor), and "立即同步". The settings dialog's "应用" stores the account through Apply.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "resources/resource.h"
#include "sync/SyncAccount_win.h"
#include "ui/Dialog_win.h"

namespace rilo {

// Opens the reminder `id` for editing, modally over `owner`; the program gives the reminder
// editor (a window of a folder this one does not build on).
using ReminderOpener = std::function<void(HWND owner, std::int32_t id)>;
void SetConflictCopyOpener(ReminderOpener opener);

class CSyncPage : public CDialog {
public:
    explicit CSyncPage(HWND parent = nullptr) : CDialog(IDD_SYNC_PAGE, parent) {}

    // The account as the controls show it; an empty password box keeps the stored password.
    StoredAccount ReadControls() const;
    // Stores the account; false when it was refused (the user has been told why).
    bool Apply();

    static constexpr UINT kStatusChanged = WM_APP + 0x52;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowStatus();
    void ShowConflicts();
    // The chosen conflict copy in the reminder editor; the list is read again after.
    void OpenConflictCopy();

    StoredAccount shown_;  // the account as last shown or stored
};

}  // namespace rilo
