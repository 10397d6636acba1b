#include "store/Settings.h"

#include "base/TextCodec.h"
#include "store/Database.h"
#include "store/Listeners.h"

#include <algorithm>

namespace rilo {
namespace {

SettingsEffects* g_effects = nullptr;

ListenerList<SettingsListener>& Listeners() {
    static ListenerList<SettingsListener> listeners;
    return listeners;
}

// What the last load or save stored, so each save announces only what changed.
SettingsRecord& Stored() {
    static SettingsRecord stored;
    return stored;
}

// Columns in the order of the load query, with the field each fills.
struct Column {
    const char* name;
    std::int32_t SettingsRecord::*field;
};
const Column kLoadColumns[] = {
    {"s_playtime", &SettingsRecord::s_playtime},
    {"s_synctime", &SettingsRecord::s_synctime},
    {"s_autostart", &SettingsRecord::s_autostart},
    {"s_mintray", &SettingsRecord::s_mintray},
    {"s_gridline", &SettingsRecord::s_gridline},
    {"s_showclock", &SettingsRecord::s_showclock},
    {"s_clocktransparency", &SettingsRecord::s_clocktransparency},
    {"s_desktransparency", &SettingsRecord::s_desktransparency},
    {"s_play12", &SettingsRecord::s_play12},
    {"s_hourcolor", &SettingsRecord::s_hourcolor},
    {"s_minutecolor", &SettingsRecord::s_minutecolor},
    {"s_secondcolor", &SettingsRecord::s_secondcolor},
    {"s_selectdatecolor", &SettingsRecord::s_selectdatecolor},
    {"s_showpicture", &SettingsRecord::s_showpicture},
    {"s_clockskin", &SettingsRecord::s_clockskin},
    {"s_deskskin", &SettingsRecord::s_deskskin},
    {"s_traytimecolor", &SettingsRecord::s_traytimecolor},
    {"s_trayweekcolor", &SettingsRecord::s_trayweekcolor},
    {"s_traydatecolor", &SettingsRecord::s_traydatecolor},
    {"s_traydefaultcolor", &SettingsRecord::s_traydefaultcolor},
    {"s_backpicture", nullptr},
    {"s_showdatetray", &SettingsRecord::s_showdatetray},
    {"s_dateindesktop", &SettingsRecord::s_dateindesktop},
    {"s_traydatetype", &SettingsRecord::s_traydatetype},
};

const char kLoadSql[] =
    "SELECT s_playtime, s_synctime, s_autostart, s_mintray, s_gridline, s_showclock, "
    "s_clocktransparency, s_desktransparency, s_play12, s_hourcolor, s_minutecolor, s_secondcolor, "
    "s_selectdatecolor, s_showpicture, s_clockskin, s_deskskin, s_traytimecolor, s_trayweekcolor, "
    "s_traydatecolor, s_traydefaultcolor, s_backpicture, s_showdatetray, s_dateindesktop, "
    "s_traydatetype FROM system";

const char kSaveSql[] =
    "UPDATE system SET s_playtime = ?, s_synctime = ?, s_autostart = ?, s_mintray = ?, "
    "s_gridline = ?, s_showclock = ?, s_clocktransparency = ?, s_desktransparency = ?, "
    "s_play12 = ?, s_clockskin = ?, s_deskskin = ?, s_hourcolor = ?, s_minutecolor = ?, "
    "s_secondcolor = ?, s_selectdatecolor = ?, s_backpicture = ?, s_showpicture = ?, "
    "s_traytimecolor = ?, s_trayweekcolor = ?, s_traydatecolor = ?, s_traydefaultcolor = ?, "
    "s_showdatetray = ?, s_dateindesktop = ?, s_traydatetype = ?";

// Every effect of the record, at start and after each save alike.
void ApplyEffects(const SettingsRecord& s, SettingsSaveOutcome* outcome) {
    if (!g_effects) return;
    outcome->autostartApplied = g_effects->ApplyAutostart(s.s_autostart != 0, &outcome->autostartError);
    g_effects->SetTrayColors(static_cast<std::uint32_t>(s.s_traydatetype), s.s_traydefaultcolor,
                             static_cast<std::uint32_t>(s.s_traytimecolor),
                             static_cast<std::uint32_t>(s.s_trayweekcolor),
                             static_cast<std::uint32_t>(s.s_traydatecolor));
    g_effects->SetTime12(s.s_play12 == 1 ? 1 : 0);
}

}  // namespace

void SetSettingsEffects(SettingsEffects* effects) { g_effects = effects; }

void AddSettingsListener(SettingsListener* listener) { Listeners().Add(listener); }

void RemoveSettingsListener(SettingsListener* listener) { Listeners().Remove(listener); }

SettingsRecord& Settings() {
    static SettingsRecord record;
    return record;
}

void LoadSettings() {
    SettingsRecord& s = Settings();
    s = SettingsRecord();
    SqlTable table;
    if (QueryTable(kLoadSql, {}, &table)) {
        // With several rows a later one overwrites, except where its column is NULL.
        for (int r = 0; r < table.rows(); ++r) {
            for (int c = 0; c < table.columns(); ++c) {
                if (table.IsNull(r, c)) continue;
                const Column& column = kLoadColumns[c];
                if (column.field) {
                    s.*column.field = table.Int(r, c);
                } else {
                    s.s_backpicture = TruncateGbk(table.Text(r, c), kBackPictureMaxBytes);
                }
            }
        }
    }
    if (s.s_clocktransparency > 9 || s.s_clocktransparency < 0) s.s_clocktransparency = 0;
    Stored() = s;
}

int SaveSettings(SettingsSaveOutcome* outcome) {
    const SettingsRecord& s = Settings();
    const int ok = ExecuteStatement(
        kSaveSql, {s.s_playtime, s.s_synctime, s.s_autostart, s.s_mintray, s.s_gridline, s.s_showclock,
                   s.s_clocktransparency, s.s_desktransparency, s.s_play12, s.s_clockskin, s.s_deskskin,
                   s.s_hourcolor, s.s_minutecolor, s.s_secondcolor, s.s_selectdatecolor,
                   TruncateGbk(s.s_backpicture, kBackPictureMaxBytes), s.s_showpicture, s.s_traytimecolor,
                   s.s_trayweekcolor, s.s_traydatecolor, s.s_traydefaultcolor, s.s_showdatetray,
                   s.s_dateindesktop, s.s_traydatetype});
    SettingsSaveOutcome result;
    result.stored = ok == 1;
    ApplyEffects(s, &result);
    const SettingsRecord before = Stored();
    Stored() = s;
    const SettingsRecord& after = Stored();
    Listeners().TellEach([&](SettingsListener& listener) { listener.OnSettingsChanged(before, after); });
    if (outcome) *outcome = result;
    return ok;
}

bool ApplySettingsEffects(std::string* autostartError) {
    SettingsSaveOutcome applied;
    ApplyEffects(Settings(), &applied);
    if (autostartError) *autostartError = applied.autostartError;
    return applied.autostartApplied;
}

SettingsSaveOutcome ChangeSettings(const SettingsRecord& next) {
    Settings() = next;
    SettingsSaveOutcome outcome;
    SaveSettings(&outcome);
    return outcome;
}

namespace {
// The settings dialog's check boxes.
constexpr std::int32_t SettingsRecord::*kDialogFlags[] = {
    &SettingsRecord::s_playtime,  &SettingsRecord::s_autostart,         &SettingsRecord::s_mintray,
    &SettingsRecord::s_gridline,  &SettingsRecord::s_showclock,         &SettingsRecord::s_selectdatecolor,
    &SettingsRecord::s_traydefaultcolor, &SettingsRecord::s_showdatetray};

std::int32_t Flag(std::int32_t value) { return value > 0 ? 1 : 0; }
}  // namespace

SettingsRecord ShownSettings(const SettingsRecord& stored) {
    SettingsRecord shown = stored;
    for (std::int32_t SettingsRecord::*flag : kDialogFlags) {
        shown.*flag = Flag(stored.*flag);
    }
    shown.s_traydatetype = std::clamp(stored.s_traydatetype, 0, 2);
    return shown;
}

std::string ValidateSettings(const SettingsRecord& edited) {
    for (std::int32_t SettingsRecord::*flag : kDialogFlags) {
        if (edited.*flag != 0 && edited.*flag != 1) return "设置的取值无效, 请重新选择";
    }
    if (edited.s_traydatetype < 0 || edited.s_traydatetype > 2) return "请选择托盘区域显示的日期类型";
    for (std::int32_t colour : {edited.s_traytimecolor, edited.s_trayweekcolor, edited.s_traydatecolor}) {
        if (colour < 0 || colour > 0xFFFFFF) return "托盘区域的颜色无效, 请重新选择颜色";
    }
    return "";
}

}  // namespace rilo
