#include "lookup/ZoneRules_win.h"

#include <windows.h>

#include "ui/WideText_win.h"

namespace rilo {
namespace {

const wchar_t kZonesKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones\\";

// The registry's binary layout of a zone's rule (REG_TZI_FORMAT).
struct RegistryZone {
    LONG bias;
    LONG standardBias;
    LONG daylightBias;
    SYSTEMTIME standardDate;
    SYSTEMTIME daylightDate;
};

ZoneChange ChangeOf(const SYSTEMTIME& t) {
    ZoneChange c;
    c.year = t.wYear;
    c.month = t.wMonth;
    c.dayOfWeek = t.wDayOfWeek;
    c.week = t.wDay;
    c.hour = t.wHour;
    c.minute = t.wMinute;
    c.second = t.wSecond;
    return c;
}

bool ReadValue(const std::wstring& key, const std::wstring& name, RegistryZone* zone) {
    DWORD size = sizeof *zone;
    return RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str(), RRF_RT_REG_BINARY, nullptr, zone,
                        &size) == ERROR_SUCCESS &&
           size == sizeof *zone;
}

}  // namespace

bool ReadZoneRule(const std::string& key, int year, ZoneRule* rule) {
    if (key.empty()) return false;
    const std::wstring path = kZonesKey + Wide(key);
    RegistryZone zone{};
    if (!ReadValue(path + L"\\Dynamic DST", std::to_wstring(year), &zone) && !ReadValue(path, L"TZI", &zone)) {
        return false;
    }
    rule->bias = zone.bias;
    rule->standardBias = zone.standardBias;
    rule->daylightBias = zone.daylightBias;
    rule->daylightEnd = ChangeOf(zone.standardDate);
    rule->daylightStart = ChangeOf(zone.daylightDate);
    return true;
}

}  // namespace rilo
