// Section and keys of the application profile, the INI file beside the executable that keeps
// what lives outside the database: the widgets' places and the implementation's addresses.
#pragma once

namespace rilo {

constexpr const wchar_t* kProfileSection = L"RiloCalendar";
constexpr const wchar_t* kProfileDeskPos = L"DeskPos";
constexpr const wchar_t* kProfileClockPos = L"ClockPos";
constexpr const wchar_t* kProfileHomePage = L"HomePage";
constexpr const wchar_t* kProfileFeedbackMail = L"FeedbackMail";

}  // namespace rilo
