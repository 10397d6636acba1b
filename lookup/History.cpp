#include "lookup/History.h"

#include <cstdio>

namespace rilo {
namespace {

const char* const kCountStatement = "SELECT COUNT(id) FROM histoday";
const char* const kDayStatement =
    "SELECT id, year,title FROM histoday WHERE month=? AND day=? ORDER BY year";
const char* const kContentStatement = "SELECT content FROM histoday WHERE id=?";

}  // namespace

const char* const kHistoryMissingMessage =
    "历史上今天的数据不存在, 请去[Rilo页面]下载, 或者联系作者";

bool HistoryDatabase::Open(const std::string& path) {
    // A file that is not a database opens lazily and fails its first query here.
    if (!db_.OpenReadOnly(path) || !db_.HasTable("histoday")) {
        db_.Close();
        return false;
    }
    return true;
}

int HistoryDatabase::CountAll() {
    SqlTable t;
    if (!db_.Query(kCountStatement, &t) || t.rows() != 1) return 0;
    return t.Int(0, 0);
}

bool HistoryDatabase::EventsOfDay(int month, int day, std::vector<HistoryEvent>* events) {
    events->clear();
    SqlTable t;
    if (!db_.Query(kDayStatement, {month, day}, &t)) return false;
    events->reserve(static_cast<std::size_t>(t.rows()));
    for (int row = 0; row < t.rows(); ++row) {
        HistoryEvent e;
        e.id = t.Int(row, 0);
        e.year = t.Int(row, 1);
        e.title = t.TextField(row, 2, kHistoryTitleBytes);
        events->push_back(std::move(e));
    }
    return true;
}

bool HistoryDatabase::EventContent(std::int32_t id, std::string* content) {
    content->clear();
    SqlTable t;
    if (!db_.Query(kContentStatement, {static_cast<int>(id)}, &t) || t.rows() == 0) return false;
    *content = t.TextField(0, 0, kHistoryContentBytes);
    return true;
}

std::string HistoryEventText(const HistoryEvent& event) {
    // Years before the common era are stored negative: 551 BC reads "[前551]".
    char year[32];
    if (event.year < 0) {
        std::snprintf(year, sizeof year, "[前%lld] ", -static_cast<long long>(event.year));
    } else {
        std::snprintf(year, sizeof year, "[%04d] ", static_cast<int>(event.year));
    }
    return year + event.title;
}

std::string HistoryCountText(int total, int ofDay) {
    char text[64];
    std::snprintf(text, sizeof text, "总共[%d] 当天[%d]", total, ofDay);
    return text;
}

int HistoryDaysInMonth(int month) {
    switch (month) {
        case 2: return 29;
        case 4: case 6: case 9: case 11: return 30;
        default: return month >= 1 && month <= 12 ? 31 : 0;
    }
}

}  // namespace rilo
