#include "lookup/CityTimeDialog_win.h"

#include <cstdio>
#include <vector>

#include "base/Clock.h"
#include "calendar/LunarCalendar.h"
#include "lookup/ZoneRules_win.h"
#include "resources/resource.h"
#include "ui/DataExchange_win.h"
#include "ui/Menu_win.h"
#include "ui/Prompts_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

constexpr int kFilterChars = 30;
constexpr int kOffsetColumn = 3;

std::wstring OffsetText(double offset) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", offset);
    return Wide(text);
}

}  // namespace

CCityAddDialog::CCityAddDialog(HWND parent) : CDialog(IDD_CITY_ADD, parent) {}

BOOL CCityAddDialog::OnInitDialog() {
    SetItemTextGbk(Hwnd(), IDC_CITYADD_CITY, "");
    SetItemTextGbk(Hwnd(), IDC_CITYADD_COUNTRY, "");
    SetItemTextGbk(Hwnd(), IDC_CITYADD_OFFSET, "0");
    // Centred on the city list that opened it.
    RECT own{}, owner{};
    GetWindowRect(Hwnd(), &own);
    HWND parent = GetParent(Hwnd());
    if (parent && GetWindowRect(parent, &owner)) {
        const int w = own.right - own.left, h = own.bottom - own.top;
        SetWindowPos(Hwnd(), nullptr, (owner.left + owner.right - w) / 2, (owner.top + owner.bottom - h) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

bool CCityAddDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDC_CITYADD_ADD: Add(); return true;
    case IDC_CITYADD_CLOSE: EndDialog(IDCANCEL); return true;
    default: return CDialog::OnCommand(id, code, control);
    }
}

void CCityAddDialog::Add() {
    const std::string city = GetItemTextGbk(Hwnd(), IDC_CITYADD_CITY);
    const std::string country = GetItemTextGbk(Hwnd(), IDC_CITYADD_COUNTRY);
    double offset = 0;
    if (!ParseCityOffset(GetItemTextGbk(Hwnd(), IDC_CITYADD_OFFSET), &offset)) {
        ShowError(Hwnd(), "请输入一个数字");
        SetFocus(Item(IDC_CITYADD_OFFSET));
        return;
    }
    const CityCheck check = CheckCity(city, country, offset);
    if (check != CityCheck::Ok) {
        ShowError(Hwnd(), CityCheckMessage(check));
        return;
    }
    if (!rilo::AddCity(city, country, offset, &added_)) {
        ShowError(Hwnd(), "城市没有保存到数据文件", MB_ICONSTOP);
        return;
    }
    EndDialog(IDOK);
}

CCityTimeDialog::CCityTimeDialog(HWND parent) : CDialog(IDD_CITYTIME, parent) {}

BOOL CCityTimeDialog::OnInitDialog() {
    CentreOnDesktop(Hwnd());
    SendMessageW(Item(IDC_CITYTIME_CITY), EM_LIMITTEXT, kFilterChars, 0);
    SendMessageW(Item(IDC_CITYTIME_COUNTRY), EM_LIMITTEXT, kFilterChars, 0);
    list_.AttachList(Item(IDC_CITYTIME_LIST));
    AddNotifyRoute([this](const NMHDR* header, LRESULT* result) { return list_.HandleNotify(header, result); });
    const int w = list_.AvailableWidth();
    list_.AddColumn(L"城市/地区名字", static_cast<int>(w * 0.49), ColumnAlign::Centre);
    list_.AddColumn(L"国家", static_cast<int>(w * 0.25), ColumnAlign::Centre);
    list_.AddColumn(L"时间", static_cast<int>(w * 0.25), ColumnAlign::Centre);
    list_.AddColumn(L"", 0, ColumnAlign::Centre);
    RunQuery();
    RefreshTimes();
    SetTimer(Hwnd(), kCityTimeTimer, kCityTimeRefreshMs, nullptr);
    return TRUE;
}

void CCityTimeDialog::RunQuery() {
    std::vector<CityRecord> cities;
    if (!QueryCities(GetItemTextGbk(Hwnd(), IDC_CITYTIME_CITY), GetItemTextGbk(Hwnd(), IDC_CITYTIME_COUNTRY),
                     &cities)) {
        return;
    }
    list_.Clear();
    zones_.clear();
    for (const CityRecord& city : cities) AddRow(city);
}

void CCityTimeDialog::AddRow(const CityRecord& city) {
    ReportRow row;
    row.Add(city.city);
    row.Add(city.country);
    row.Add(std::wstring());
    row.Add(OffsetText(city.offset));
    row.data = city.id;
    if (!city.zoneKey.empty()) zones_[city.id] = city.zoneKey;
    list_.AddRow(row);
}

std::string CCityTimeDialog::TimeText(int row) {
    const auto zone = zones_.find(static_cast<std::int32_t>(list_.RowData(row)));
    if (zone != zones_.end()) {
        int year, month, day;
        CivilFromDays(Now() / 86400, &year, &month, &day);
        auto rule = rules_.find({zone->second, year});
        if (rule == rules_.end()) {
            ZoneRule read;
            const bool found = ReadZoneRule(zone->second, year, &read);
            rule = rules_.emplace(std::make_pair(zone->second, year), std::make_pair(found, read)).first;
        }
        // A zone this machine does not know leaves the city on its fixed offset.
        if (rule->second.first) return ZoneTimeText(rule->second.second);
    }
    const double offset = std::wcstod(list_.CellText(row, kOffsetColumn).c_str(), nullptr);
    return CityTimeText(CityBiasMinutes(offset));
}

void CCityTimeDialog::RefreshTimes() {
    for (int row = 0; row < list_.Count(); ++row) list_.SetCell(row, 2, TimeText(row));
}

void CCityTimeDialog::AddCity() {
    CCityAddDialog dialog(Hwnd());
    if (dialog.DoModal() != IDOK) return;
    AddRow(dialog.Added());
    const int row = list_.Count() - 1;
    list_.SetCell(row, 2, TimeText(row));
}

void CCityTimeDialog::DeleteSelected() {
    const int row = list_.Selected();
    if (row < 0) return;
    if (!AskYesNo(Hwnd(), "你确定要删除该记录?")) return;
    const auto id = static_cast<std::int32_t>(list_.RowData(row));
    if (!DeleteCity(id)) {
        ShowError(Hwnd(), "城市没有从数据文件中删除", MB_ICONSTOP);
        return;
    }
    zones_.erase(id);
    list_.DeleteRow(row);
}

bool CCityTimeDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDC_CITYTIME_QUERY:
        RunQuery();
        RefreshTimes();
        return true;
    case ID_CITYTIME_ADD: AddCity(); return true;
    case ID_CITYTIME_DELETE: DeleteSelected(); return true;
    default: return CDialog::OnCommand(id, code, control);
    }
}

INT_PTR CCityTimeDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam != kCityTimeTimer) break;
        RefreshTimes();
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_CITYTIME_LIST && header->code == NM_RCLICK) {
            POINT at{};
            GetCursorPos(&at);
            TrackResourcePopup(Hwnd(), IDR_POPUPS, POPUP_CITYTIME, at);
            return TRUE;
        }
        break;
    }
    case WM_CONTEXTMENU:
        // The menu key and Shift+F10 on the list; a right click comes as NM_RCLICK above.
        if (reinterpret_cast<HWND>(wParam) == Item(IDC_CITYTIME_LIST) && lParam == -1) {
            TrackResourcePopup(Hwnd(), IDR_POPUPS, POPUP_CITYTIME, ContextMenuPoint(Item(IDC_CITYTIME_LIST), lParam));
            return TRUE;
        }
        break;
    case WM_DESTROY: KillTimer(Hwnd(), kCityTimeTimer); break;
    }
    return CDialog::HandleMessage(message, wParam, lParam);
}

}  // namespace rilo
