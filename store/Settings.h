// The one settings row of the `system` table, held in memory for the whole run.
#pragma once

#include <cstdint>
#include <string>

namespace rilo {

struct SettingsRecord {
    std::int32_t s_autostart = 0;
    std::int32_t s_showdatetray = 0;
    std::int32_t s_dateindesktop = 0;
    std::int32_t s_showclock = 0;
    std::int32_t s_mintray = 0;
    std::int32_t s_playtime = 0;
    std::int32_t s_synctime = 0;
    std::int32_t s_selectdatecolor = 0;
    std::int32_t s_gridline = 0;
    std::int32_t s_play12 = 0;
    std::int32_t s_showpicture = 0;
    std::int32_t s_clocktransparency = 0;
    std::int32_t s_desktransparency = 0;
    std::int32_t s_hourcolor = 0;
    std::int32_t s_minutecolor = 0;
    std::int32_t s_secondcolor = 0;
    std::int32_t s_clockskin = 0;
    std::int32_t s_deskskin = 0;
    std::int32_t s_traydatetype = 0;
    std::int32_t s_traydefaultcolor = 0;
    std::int32_t s_traytimecolor = 0;
    std::int32_t s_trayweekcolor = 0;
    std::int32_t s_traydatecolor = 0;
    std::string s_backpicture;  // at most 259 bytes
};

constexpr std::size_t kBackPictureMaxBytes = 259;

// What a save hands on outside the database: the start-with-Windows entry and the
// taskbar clock's colours. The Windows program installs the real one.
class SettingsEffects {
public:
    virtual ~SettingsEffects() = default;
    virtual void ApplyAutostart(bool enabled) = 0;
    virtual void SetTrayColors(std::uint32_t dateType, std::int32_t useDefaultColor, std::uint32_t timeColor,
                               std::uint32_t weekColor, std::uint32_t dateColor) = 0;
};
void SetSettingsEffects(SettingsEffects* effects);  // nullptr: saves change only the row

SettingsRecord& Settings();
void LoadSettings();
// Writes the whole record; returns 1 when the row was written. The effects run either way.
int SaveSettings();

}  // namespace rilo
