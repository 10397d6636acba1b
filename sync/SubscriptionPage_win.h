// The "订阅" page of the settings dialog: the calendar subscriptions, each with its on/off box,
// name and last result; below, the chosen one's name, address and colour with "添加", "修改",
// "删除" (asked first) and "立即更新". Every change is stored at once and shown in the calendar;
// the dialog's "应用" has nothing to do here.
#pragma once

#include <windows.h>

#include <vector>

#include "resources/resource.h"
#include "sync/Subscriptions.h"
#include "ui/ColourButton_win.h"
#include "ui/Dialog_win.h"

namespace rilo {

class CSubscriptionPage : public CDialog {
public:
    explicit CSubscriptionPage(HWND parent = nullptr) : CDialog(IDD_SUBSCRIPTION_PAGE, parent) {}

    static constexpr UINT kStatusChanged = WM_APP + 0x54;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(const NMHDR* header, LRESULT* result) override;
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Fill(std::int32_t select);
    int Selected() const;  // the row, -1 for none
    void ShowSelected();
    void ShowResult();
    bool ReadEdits(SubscriptionRecord* record);
    // The edits into `record`, stored; false when refused (the user has been told why).
    bool Store(SubscriptionRecord* record);
    void Add();
    void Change();
    void Remove();
    void Refresh();
    void Toggle(int row);

    std::vector<SubscriptionRecord> shown_;
    CColourButton colour_;
    bool filling_ = false;
};

// The line a subscription's last fetch reads as (GBK): 「2027-01-04 10:00 更新成功, 3 个事件」,
// 「正在更新...」 or 「还没有更新」.
std::string SubscriptionResultLine(const SubscriptionRecord& record, bool fetching);

}  // namespace rilo
