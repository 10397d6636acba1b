// The delivered history events: data/history/events.tsv as the build reads it, checked against
// the installed Debian calendar files its rows cite.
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
#include "lookup/History.h"

namespace rilo {
namespace {

// Texts here are UTF-8 as the file holds them; the literals of this file are GBK.
struct Event {
    int line = 0;
    int year = 0, month = 0, day = 0;
    std::string title, content, source;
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

TEST_F(HistoryData, EveryCitedDebianLineHasTheEventsDate) {
    // The kinds of record the events not taken from a Debian file name (see data/history/README).
    const std::set<std::string> kinds = {GbkToUtf8("史书记载"), GbkToUtf8("官方公告"), GbkToUtf8("新闻报道"),
                                         GbkToUtf8("条约文本")};
    std::map<std::string, std::vector<std::string>> files;
    std::set<std::string> cited;
    int fromDebian = 0;
    for (const Event& e : events_) {
        const std::string at = "line " + std::to_string(e.line) + " (" + e.source + ")";
        const std::size_t colon = e.source.find(':');
        if (e.source.rfind("calendar.", 0) != 0 || colon == std::string::npos) {
            EXPECT_EQ(kinds.count(e.source), 1u) << at << ": neither a Debian line nor a kind of record";
            continue;
        }
        ++fromDebian;
        EXPECT_TRUE(cited.insert(e.source).second) << at << ": the line is cited twice";
        const std::string name = e.source.substr(0, colon);
        auto file = files.find(name);
        if (file == files.end()) {
            file = files.emplace(name, Lines("/usr/share/calendar/" + name)).first;
            ASSERT_FALSE(file->second.empty()) << "/usr/share/calendar/" << name << " (Debian's calendar package)";
        }
        int line = 0;
        ASSERT_TRUE(ParseInt(e.source.substr(colon + 1), &line)) << at;
        std::string date;
        const std::string text = DebianEntry(file->second, line, &date);
        ASSERT_FALSE(text.empty()) << at << ": no dated entry starts there";
        char expected[8];
        std::snprintf(expected, sizeof expected, "%02d/%02d", e.month, e.day);
        EXPECT_EQ(date, expected) << at;
        EXPECT_TRUE(HasNumber(text, e.year < 0 ? -e.year : e.year)) << at << ": " << text;
        if (e.year < 0) {
            EXPECT_NE(text.find("B"), std::string::npos) << at << ": not a year before the era";
        }
    }
    EXPECT_GE(fromDebian, 1000);
}

}  // namespace
}  // namespace rilo
