#include "shell/SettingsEffects_win.h"

#include "shell/Autostart_win.h"
#include "shell/ClockHook_win.h"

namespace rilo {

bool ProgramSettingsEffects::ApplyAutostart(bool enabled, std::string* error) {
    return rilo::ApplyAutostart(enabled, executablePath_, error);
}

void ProgramSettingsEffects::SetTrayColors(std::uint32_t dateType, std::int32_t useDefaultColor,
                                           std::uint32_t timeColor, std::uint32_t weekColor,
                                           std::uint32_t dateColor) {
    CurrentClockHook().SetColor(dateType, useDefaultColor, timeColor, weekColor, dateColor);
}

void ProgramSettingsEffects::SetTime12(int use12Hour) { CurrentClockHook().SetTime12(use12Hour); }

}  // namespace rilo
