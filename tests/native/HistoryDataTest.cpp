// The delivered history events: data/history/events.tsv as the build reads it, checked against
// the installed Debian calendar files its rows cite and against the program's own lunar table.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/TextCodec.h"
#include "calendar/LunarCalendar.h"
#include "lookup/History.h"

namespace rilo {
namespace {

// Texts here are UTF-8 as the file holds them; the literals of this file are GBK.
struct Event {
    int line = 0;
    int year = 0, month = 0, day = 0;
    std::string title, content, source;
    std::string cited;  // the source up to its first note: a Debian line or a kind of record
    std::string notes;  // what follows "; ", or ""
};

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = line.find(separator, from);
        fields.push_back(line.substr(from, at - from));
        if (at == std::string::npos) return fields;
        from = at + 1;
    }
}

bool ParseInt(const std::string& text, int* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    *value = static_cast<int>(v);
    return true;
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text of the calendar entry that starts at `line` (1-based) with its continuation lines,
// or "" when no entry starts there.
std::string DebianEntry(const std::vector<std::string>& file, int line, std::string* date) {
    if (line < 1 || line > static_cast<int>(file.size())) return "";
    const std::string& first = file[line - 1];
    if (first.size() < 6 || first[2] != '/') return "";
    *date = first.substr(0, 5);
    std::string text = first.substr(first.find('\t') == std::string::npos ? 5 : first.find('\t'));
    for (int i = line; i < static_cast<int>(file.size()) && !file[i].empty() && file[i][0] == '\t'; ++i) {
        text += " " + file[i];
    }
    return text;
}

// Whether the number stands in the text as a whole number ("1959", not "19590").
bool HasNumber(const std::string& text, int number) {
    const std::string digits = std::to_string(number);
    for (std::size_t at = text.find(digits); at != std::string::npos; at = text.find(digits, at + 1)) {
        const bool before = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]));
        const std::size_t end = at + digits.size();
        const bool after = end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]));
        if (!before && !after) return true;
    }
    return false;
}

std::string DateText(const Event& e) {
    std::ostringstream s;
    if (e.year < 0) s << GbkToUtf8("公元前") << -e.year;
    else s << e.year;
    s << GbkToUtf8("年") << e.month << GbkToUtf8("月") << e.day << GbkToUtf8("日");
    return s.str();
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class HistoryData : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<std::string> lines = Lines(RILO_SOURCE_DIR "/data/history/events.tsv");
        ASSERT_FALSE(lines.empty());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.empty() || line[0] == '#') continue;
            const std::vector<std::string> f = Split(line, '\t');
            Event e;
            e.line = static_cast<int>(i + 1);
            ASSERT_EQ(f.size(), 6u) << "line " << e.line;
            ASSERT_TRUE(ParseInt(f[0], &e.year) && ParseInt(f[1], &e.month) && ParseInt(f[2], &e.day))
                << "line " << e.line;
            e.title = f[3];
            e.content = f[4];
            e.source = f[5];
            const std::size_t note = e.source.find("; ");
            e.cited = e.source.substr(0, note);
            if (note != std::string::npos) e.notes = e.source.substr(note + 2);
            events_.push_back(e);
        }
    }
    std::vector<Event> events_;
};

TEST_F(HistoryData, EveryEventIsWellFormed) {
    const std::string stop = GbkToUtf8("。");
    for (const Event& e : events_) {
        const std::string at = "line " + std::to_string(e.line) + " " + e.title;
        EXPECT_NE(e.year, 0) << at;  // there is no year 0
        EXPECT_LE(e.year, 2030) << at;
        EXPECT_GE(e.day, 1) << at;
        EXPECT_LE(e.day, HistoryDaysInMonth(e.month)) << at;
        const std::string title = Utf8ToGbk(e.title), content = Utf8ToGbk(e.content);
        EXPECT_EQ(GbkToUtf8(title), e.title) << at << ": not all of it has a GBK form";
        EXPECT_EQ(GbkToUtf8(content), e.content) << at << ": not all of it has a GBK form";
        // One line of the event list beside its year: at most 16 Chinese characters.
        EXPECT_FALSE(title.empty()) << at;
        EXPECT_LE(title.size(), 32u) << at;
        // One to three sentences that begin with the event's own date.
        EXPECT_EQ(e.content.rfind(DateText(e), 0), 0u) << at << ": the content does not begin with its date";
        const int sentences = Count(e.content, stop);
        EXPECT_TRUE(sentences >= 1 && sentences <= 3) << at;
        EXPECT_EQ(e.content.substr(e.content.size() - stop.size()), stop) << at;
    }
}

TEST_F(HistoryData, EveryDayHasThreeEventsAndNoneIsTwice) {
    EXPECT_GE(events_.size(), 1500u);
    std::map<std::pair<int, int>, int> perDay;
    std::set<std::tuple<int, int, int, std::string>> seen;
    for (const Event& e : events_) {
        ++perDay[{e.month, e.day}];
        EXPECT_TRUE(seen.insert({e.year, e.month, e.day, e.title}).second) << "line " << e.line << " twice";
    }
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= HistoryDaysInMonth(month); ++day) {
            EXPECT_GE(perDay[std::make_pair(month, day)], 3) << month << "/" << day;
        }
    }
}

// "1735年1月1日" of a Debian line's year, month and day: how a correction names what it replaces.
std::string DebianDateText(int year, int month, int day) {
    return std::to_string(year) + GbkToUtf8("年") + std::to_string(month) + GbkToUtf8("月") + std::to_string(day) +
           GbkToUtf8("日");
}

// The kinds of record the events not taken from a Debian file name (see data/history/README);
// "中国·" before the kind marks an event of Chinese history.
const std::set<std::string>& Kinds() {
    static const std::set<std::string> kinds = {GbkToUtf8("史书记载"), GbkToUtf8("官方公告"), GbkToUtf8("新闻报道"),
                                                GbkToUtf8("条约文本")};
    return kinds;
}

bool IsChinese(const Event& e) { return e.cited.rfind(GbkToUtf8("中国·"), 0) == 0; }

TEST_F(HistoryData, EveryDebianRowCarriesItsLinesDateOrNamesItsCorrection) {
    const std::string was = GbkToUtf8("原作"), because = GbkToUtf8("，");
    std::map<std::string, std::vector<std::string>> files;
    std::set<std::string> cited;
    int fromDebian = 0, corrected = 0;
    for (const Event& e : events_) {
        const std::string at = "line " + std::to_string(e.line) + " (" + e.source + ")";
        const std::size_t colon = e.cited.find(':');
        if (e.cited.rfind("calendar.", 0) != 0 || colon == std::string::npos) {
            const std::string kind = IsChinese(e) ? e.cited.substr(GbkToUtf8("中国·").size()) : e.cited;
            EXPECT_EQ(Kinds().count(kind), 1u) << at << ": neither a Debian line nor a kind of record";
            continue;
        }
        ++fromDebian;
        EXPECT_TRUE(cited.insert(e.cited).second) << at << ": the line is cited twice";
        const std::string name = e.cited.substr(0, colon);
        auto file = files.find(name);
        if (file == files.end()) {
            file = files.emplace(name, Lines("/usr/share/calendar/" + name)).first;
            ASSERT_FALSE(file->second.empty()) << "/usr/share/calendar/" << name << " (Debian's calendar package)";
        }
        int line = 0;
        ASSERT_TRUE(ParseInt(e.cited.substr(colon + 1), &line)) << at;
        std::string date;
        const std::string text = DebianEntry(file->second, line, &date);
        ASSERT_FALSE(text.empty()) << at << ": no dated entry starts there";
        char expected[8];
        std::snprintf(expected, sizeof expected, "%02d/%02d", e.month, e.day);
        if (e.notes.rfind(was, 0) != 0) {
            // Taken as the line has it.
            EXPECT_EQ(date, expected) << at;
            EXPECT_TRUE(HasNumber(text, e.year < 0 ? -e.year : e.year)) << at << ": " << text;
            if (e.year < 0) {
                EXPECT_NE(text.find("B"), std::string::npos) << at << ": not a year before the era";
            }
            continue;
        }
        // A correction names the line's date and year, then what it rests on; the row itself no
        // longer carries them, so writing the line's date back fails here.
        ++corrected;
        const int lineMonth = std::atoi(date.substr(0, 2).c_str()), lineDay = std::atoi(date.substr(3, 2).c_str());
        const std::size_t reason = e.notes.find(because);
        ASSERT_NE(reason, std::string::npos) << at << ": a correction without its reason";
        EXPECT_GT(e.notes.size(), reason + because.size()) << at << ": a correction without its reason";
        const std::string named = e.notes.substr(was.size(), reason - was.size());
        int lineYear = 0;
        ASSERT_TRUE(ParseInt(named.substr(0, named.find(GbkToUtf8("年"))), &lineYear)) << at;
        EXPECT_EQ(named, DebianDateText(lineYear, lineMonth, lineDay)) << at << ": not the line's date";
        EXPECT_TRUE(HasNumber(text, lineYear)) << at << ": not the line's year: " << text;
        EXPECT_TRUE(e.year != lineYear || e.month != lineMonth || e.day != lineDay)
            << at << ": names a correction but carries the line's date";
    }
    EXPECT_GE(fromDebian, 1000);
    EXPECT_GE(corrected, 1);
}

TEST_F(HistoryData, DebianLinesFoundWrongStayCorrected) {
    // data/history/corrections.tsv: a Debian line and the date its row carries instead, or
    // "left out" and why.
    std::map<std::string, const Event*> byLine;
    for (const Event& e : events_) byLine[e.cited] = &e;
    int entries = 0;
    for (const std::string& line : Lines(RILO_SOURCE_DIR "/data/history/corrections.tsv")) {
        if (line.empty() || line[0] == '#') continue;
        ++entries;
        const std::vector<std::string> f = Split(line, '\t');
        ASSERT_GE(f.size(), 2u) << line;
        const auto row = byLine.find(f[0]);
        if (f[1] == "left out") {
            EXPECT_EQ(f.size(), 3u) << line << ": left out without a reason";
            EXPECT_TRUE(row == byLine.end()) << f[0] << " was left out: " << f[2];
            continue;
        }
        ASSERT_TRUE(row != byLine.end()) << f[0] << ": no row cites the corrected line";
        int y = 0, m = 0, d = 0;
        ASSERT_EQ(std::sscanf(f[1].c_str(), "%d-%d-%d", &y, &m, &d), 3) << line;
        EXPECT_EQ(row->second->year * 10000 + row->second->month * 100 + row->second->day, y * 10000 + m * 100 + d)
            << f[0] << " (line " << row->second->line << "): the corrected date is gone";
    }
    EXPECT_GT(entries, 0);
}

// Days that do not yet have an event of Chinese history; each is to leave this list with its
// first such row.
const std::set<std::pair<int, int>> kDaysStillWithoutChineseHistory = {
    {3, 6}, {7, 18}, {11, 28},
};

TEST_F(HistoryData, EveryDayHasAnEventOfChineseHistory) {
    std::map<std::pair<int, int>, int> perDay;
    int chinese = 0;
    for (const Event& e : events_) {
        if (IsChinese(e)) {
            ++perDay[{e.month, e.day}];
            ++chinese;
        }
    }
    EXPECT_GE(chinese, 700);
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= HistoryDaysInMonth(month); ++day) {
            const bool pending = kDaysStillWithoutChineseHistory.count({month, day}) == 1;
            if (pending) {
                EXPECT_EQ(perDay[std::make_pair(month, day)], 0) << month << "/" << day << " has one now: leave the list";
            } else {
                EXPECT_GE(perDay[std::make_pair(month, day)], 1) << month << "/" << day;
            }
        }
    }
}

TEST_F(HistoryData, TraditionalDatesAreConvertedByTheirNamedCalendar) {
    // A row of Chinese history before 1912 says the traditional date it was converted from, or
    // that its record was dated in the Western calendar. Where the program's lunar table reaches
    // (1900-01-31 on) it converts; earlier days name lunar-javascript, which data/history/check.sh
    // runs.
    const std::string lunar = GbkToUtf8("农历"), leap = GbkToUtf8("闰"), ours = GbkToUtf8("换算据本程序历法"),
                      library = GbkToUtf8("换算据lunar-javascript"), western = GbkToUtf8("原始记录为公历");
    int converted = 0;
    for (const Event& e : events_) {
        const std::string at = "line " + std::to_string(e.line) + " (" + e.source + ")";
        const std::size_t from = e.notes.find(lunar);
        if (from == std::string::npos) {
            if (IsChinese(e) && e.year < 1912) {
                EXPECT_NE(e.notes.find(western), std::string::npos) << at << ": no traditional date";
            }
            continue;
        }
        EXPECT_TRUE(IsChinese(e)) << at;
        std::string date = e.notes.substr(from + lunar.size());
        date = date.substr(0, date.find(GbkToUtf8("（")));
        const bool isLeap = date.find(leap) != std::string::npos;
        if (isLeap) date.erase(date.find(leap), leap.size());
        int y = 0, m = 0, d = 0;
        ASSERT_EQ(std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d), 3) << at;
        const bool inTable = e.year * 10000 + e.month * 100 + e.day >= 19000131;
        EXPECT_NE(e.notes.find(inTable ? ours : library), std::string::npos) << at << ": names the wrong conversion";
        if (!inTable) continue;
        int gy = 0, gm = 0, gd = 0;
        ASSERT_EQ(LunarToSolar(y, m, d, isLeap ? 1 : 0, &gy, &gm, &gd), 1) << at << ": no such lunar day";
        EXPECT_EQ(gy * 10000 + gm * 100 + gd, e.year * 10000 + e.month * 100 + e.day) << at;
        ++converted;
    }
    EXPECT_GE(converted, 1);
}

}  // namespace
}  // namespace rilo
