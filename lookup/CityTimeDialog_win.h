// "国际城市时间查询": the city list with each city's present time, its filters, and the add
// dialog "添加城市".
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "lookup/CityTime.h"
#include "ui/Dialog_win.h"
#include "ui/ReportList_win.h"

namespace rilo {

constexpr UINT_PTR kCityTimeTimer = 1005;
constexpr UINT kCityTimeRefreshMs = 30000;

class CCityAddDialog : public CDialog {
public:
    explicit CCityAddDialog(HWND parent = nullptr);
    // The row as stored, after the dialog ended through "添加".
    const CityRecord& Added() const { return added_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void Add();
    CityRecord added_;
};

class CCityTimeDialog : public CDialog {
public:
    explicit CCityTimeDialog(HWND parent = nullptr);

    // Reads the filters and lists the matching cities; a failed query keeps the rows shown.
    void RunQuery();
    // Writes every row's present time.
    void RefreshTimes();
    CReportList& List() { return list_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void AddRow(const CityRecord& city);
    void AddCity();
    void DeleteSelected();
    std::string TimeText(int row);

    CReportList list_;
    // A city's zone by its id; rows without a zone use their offset.
    std::map<std::int32_t, std::string> zones_;
    // Zone rules read from the registry, by zone and year, for the dialog's life.
    std::map<std::pair<std::string, int>, std::pair<bool, ZoneRule>> rules_;
};

}  // namespace rilo
