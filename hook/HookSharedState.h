// The data every process that maps RiloHook sees as one instance. Portable: no Windows header,
// so its layout can be checked anywhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rilohook {

constexpr std::size_t kLunarTextBytes = 20;  // NUL-terminated: at most 19 bytes of GBK text

struct HookSharedState {
    std::uint32_t mainWindow;     // window of the program that receives clicks on the clock
    std::uint32_t clockWindow;    // the taskbar clock
    std::uint32_t hookHandle;     // message hook currently installed, 0 when none
    std::uint32_t use12Hour;      // 1: period word and 12-hour form
    std::uint32_t replaced;       // 1 while the clock's procedure is the library's
    std::uint32_t hookMessage;    // registered install/remove message
    std::uint32_t timeColor;      // COLORREF values
    std::uint32_t weekColor;
    std::uint32_t dateColor;
    std::uint32_t useThemeColor;  // non-zero: all three texts in the clock's theme colour
    std::uint32_t dateMode;       // 0 date, 1 lunar text, other: alternate
    char lunarText[kLunarTextBytes];
};

static_assert(sizeof(HookSharedState) == 64, "the shared section is exactly 64 bytes");
static_assert(offsetof(HookSharedState, lunarText) == 44, "fields keep their offsets");

// Name of the section the library places its one HookSharedState in.
constexpr const char kSharedSectionName[] = ".rilohoo";

}  // namespace rilohook
