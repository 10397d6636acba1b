// What a stored setting changes outside the database: the start-with-Windows entry of this
// executable and the taskbar clock's colours and hour form through the installed clock hook.
#pragma once

#include <string>

#include "store/Settings.h"

namespace rilo {

class ProgramSettingsEffects : public SettingsEffects {
public:
    explicit ProgramSettingsEffects(std::wstring executablePath) : executablePath_(std::move(executablePath)) {}
    bool ApplyAutostart(bool enabled, std::string* error) override;
    void SetTrayColors(std::uint32_t dateType, std::int32_t useDefaultColor, std::uint32_t timeColor,
                       std::uint32_t weekColor, std::uint32_t dateColor) override;
    void SetTime12(int use12Hour) override;

private:
    std::wstring executablePath_;
};

}  // namespace rilo
