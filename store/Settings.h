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

// What the settings change outside the database: the start-with-Windows entry and the taskbar
// clock's colours and hour form. The Windows program installs the real one.
class SettingsEffects {
public:
    virtual ~SettingsEffects() = default;
    // False with a GBK text naming what failed when the entry could not be written or removed.
    virtual bool ApplyAutostart(bool enabled, std::string* error) = 0;
    virtual void SetTrayColors(std::uint32_t dateType, std::int32_t useDefaultColor, std::uint32_t timeColor,
                               std::uint32_t weekColor, std::uint32_t dateColor) = 0;
    virtual void SetTime12(int use12Hour) = 0;  // 1 for the 12-hour form (s_play12 == 1)
};
void SetSettingsEffects(SettingsEffects* effects);  // nullptr: saves change only the row

// A window that shows settings picks up every stored change: `before` is what the previous
// save (or the load) stored, `after` the record just stored. A listener never saves.
class SettingsListener {
public:
    virtual ~SettingsListener() = default;
    virtual void OnSettingsChanged(const SettingsRecord& before, const SettingsRecord& after) = 0;
};
void AddSettingsListener(SettingsListener* listener);
void RemoveSettingsListener(SettingsListener* listener);

// How a save went, for the callers that tell the user.
struct SettingsSaveOutcome {
    bool stored = false;          // the row was written
    bool autostartApplied = true;
    std::string autostartError;   // GBK, set when autostartApplied is false
};

// Read everywhere; changed in memory only where a change waits for the next save (the mini
// clock's hand colours). Every stored change goes through ChangeSettings.
SettingsRecord& Settings();
void LoadSettings();
// Hands the loaded record to the effects, once at start: what a save hands on, with nothing
// stored and no listener told. False (with the error) when the start entry was refused.
bool ApplySettingsEffects(std::string* autostartError = nullptr);
// Writes the whole record; returns 1 when the row was written. The effects run either way,
// then every listener hears of the change since the previous save.
int SaveSettings(SettingsSaveOutcome* outcome = nullptr);
// The one door for a stored change: `next` becomes the record and is saved as above. A window
// that made the change reacts to it in its listener, as every other window does.
SettingsSaveOutcome ChangeSettings(const SettingsRecord& next);

// The values a settings dialog can show: flags as 0 or 1, the tray's date type 0 ... 2. A
// stored value outside them shows as the nearest one (2 as 1, 5 as 2, a negative one as 0).
SettingsRecord ShownSettings(const SettingsRecord& stored);
// "" when the dialog's values may be stored; otherwise the GBK message that refuses them.
std::string ValidateSettings(const SettingsRecord& edited);

}  // namespace rilo
