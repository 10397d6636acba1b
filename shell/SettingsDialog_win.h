// "系统配置": the general settings and the taskbar clock's colours. "应用" stores every field
// at once and the dialog stays open; "关闭" stores nothing.
#pragma once

#include <windows.h>

#include <string>

#include "shell/TaskbarText.h"
#include "store/Settings.h"
#include "sync/SubscriptionPage_win.h"
#include "sync/SyncPage_win.h"
#include "ui/ColourButton_win.h"
#include "ui/Dialog_win.h"

namespace rilo {

class CSettingsDialog : public CDialog {
public:
    explicit CSettingsDialog(std::wstring executablePath, HWND parent = nullptr);

    // The stored settings with the dialog's fields as the controls show them now.
    SettingsRecord ReadControls() const;
    // How the running program shows the date at the taskbar; the dialog tells it and offers
    // only the taskbar settings that this machine's taskbar can use.
    void SetTaskbarWayInUse(TaskbarWay way) { inUse_ = way; }
    // Stores the shown values; false when they were refused or a part of the store failed
    // (the user has been told which).
    bool Apply();

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(const NMHDR* header, LRESULT* result) override;
    void OnClose() override { EndDialog(IDCANCEL); }

private:
    void Show(const SettingsRecord& settings);
    void EnableColourButtons();
    // "常规" is the dialog's own controls; "同步" and "订阅" the pages laid over them.
    void MakeSyncPage();
    void ShowTab(int index);

    std::wstring executablePath_;
    TaskbarWay inUse_ = TaskbarWay::kTrayIcon;
    TaskbarWay best_ = TaskbarWay::kTrayIcon;
    CColourButton timeColour_, weekColour_, dateColour_;
    CSyncPage syncPage_;
    CSubscriptionPage subscriptionPage_;
};

}  // namespace rilo
