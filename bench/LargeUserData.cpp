#include "bench/LargeUserData.h"

#include <random>
#include <string>

#include "store/Database.h"

namespace rilo::bench {

void WriteLargeUserData(TimeValue start) {
    std::mt19937 random(20270301);  // fixed seed: the same database every run
    ExecuteStatement("BEGIN");
    for (int i = 0; i < 200; ++i) {
        const int type = i % 3;
        ExecuteStatement(
            "INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno,"
            " f_week, f_order) VALUES (1, 255, ?, ?, 1900, ?, ?, ?, ?, ?)",
            {"节日" + std::to_string(i), type, static_cast<int>(random() % 12 + 1),
             static_cast<int>(random() % 28 + 1), static_cast<int>(random() % 6 + 1),
             static_cast<int>(random() % 7), static_cast<int>(1 + 2 * (random() % 3))});
    }
    for (int i = 0; i < 5000; ++i) {
        const TimeValue alarm = start + static_cast<TimeValue>(random() % (300 * 86400));
        ExecuteStatement(
            "INSERT INTO reminder (r_subject, r_enable, r_popupwindow, r_alarmtime, r_lastalarmtime,"
            " r_starttime, r_endtime, r_freq, r_week) VALUES (?, 1, 1, ?, 0, ?, ?, 2, '0000000')",
            {"提醒" + std::to_string(i), static_cast<long long>(alarm), static_cast<long long>(start),
             static_cast<long long>(LocalTime(2030, 1, 1))});
    }
    ExecuteStatement("COMMIT");
}

}  // namespace rilo::bench
