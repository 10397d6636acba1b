// The data every process that loads RiloHook sees as one instance: the program (32-bit), the
// library in a 32-bit shell and the library in a 64-bit shell with its helper. It lives in a
// named file mapping, so only fixed-width fields: no pointers, window and hook handles as their
// 32 significant bits. Portable: no Windows header, so its layout can be checked anywhere.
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

// The same bytes for both bitnesses: no padding, no member whose size follows the pointer's.
static_assert(sizeof(HookSharedState) == 64, "the shared state is exactly 64 bytes");
static_assert(alignof(HookSharedState) == 4, "no 8-byte member");
static_assert(offsetof(HookSharedState, clockWindow) == 4 && offsetof(HookSharedState, replaced) == 16 &&
                  offsetof(HookSharedState, dateMode) == 40,
              "fields keep their offsets");
static_assert(offsetof(HookSharedState, lunarText) == 44, "fields keep their offsets");

// Name of the file mapping that holds the one HookSharedState of the session.
constexpr wchar_t kSharedMappingName[] = L"Local\\RiloHookShared_5E21C0D4_9A7B_4F63_B1E8_2C6D0F4A93B7";

// The first process to create the mapping starts it from these values.
constexpr HookSharedState kInitialState = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, {0}};

}  // namespace rilohook
