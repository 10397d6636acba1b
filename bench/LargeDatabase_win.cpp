#include "bench/LargeDatabase_win.h"

#include <commctrl.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <vector>

#include "bench/LargeUserData.h"
#include "calendar/LunarCalendar.h"
#include "festivals/Festivals.h"
#include "reminders/Reminders.h"
#include "reminders/Scheduling.h"
#include "store/Database.h"
#include "store/Settings.h"

namespace rilo::bench {

LargeDatabase& LargeDatabase::Get() {
    static LargeDatabase db;
    return db;
}

// Before every alarm, so nothing is due and no reminder has fired yet.
LargeDatabase::LargeDatabase() : clock_(LocalTime(kYear, kMonth, 1, 0, 0)) {
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    dir_ = std::filesystem::temp_directory_path() / ("rilo-winbench-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(dir_);
    OpenDatabase((dir_ / "RiloCalendar.dll").u8string());
    UpgradeSchema();
    LoadSettings();  // a fresh installation's: grid lines and the selected-day colour on

    WriteLargeUserData(LocalTime(kYear, kMonth, 1));
    LoadFestivals();
    LoadReminders();
    SetCurrentClock(&clock_);

    for (int d = 1; d <= DaysInMonth(kYear, kMonth); ++d) {
        const int festivals = static_cast<int>(GetDayFestivals(kYear, kMonth, d).size());
        const int reminders = static_cast<int>(DayReminders(kYear, kMonth, d).size());
        monthFestivals_ += festivals;
        monthReminderDays_ += HasReminderOnDay(kYear, kMonth, d) ? 1 : 0;
        if (festivals + reminders > busyDayFestivals_ + busyDayReminders_) {
            busyDay_ = d;
            busyDayFestivals_ = festivals;
            busyDayReminders_ = reminders;
        }
    }

    host_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
}

LargeDatabase::~LargeDatabase() {
    if (host_ != nullptr) DestroyWindow(host_);
    SetCurrentClock(nullptr);
    FreeFestivals();
    FreeReminders();
    CloseDatabase();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// A diagonal colour ramp, so that stretching it is no cheaper than stretching a photo's pixels.
std::wstring LargeDatabase::Picture(int width, int height) const {
    const std::filesystem::path path =
        dir_ / ("picture-" + std::to_string(width) + "x" + std::to_string(height) + ".bmp");
    if (std::filesystem::exists(path)) return path.wstring();
    const int stride = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[static_cast<std::size_t>(y) * stride + x * 3];
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = static_cast<std::uint8_t>((x + y) & 0xFF);
        }
    }
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(pixels.size());
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    out.close();
    return out ? path.wstring() : std::wstring();
}

}  // namespace rilo::bench
