// The plain words of a mark-up text.
#include <gtest/gtest.h>

#include <string>

#include "base/TextCodec.h"
#include "festivals/DayText.h"
#include "render/MarkupWords.h"

namespace rilo {
namespace {

TEST(MarkupWords, BreaksRowsRulesAndEntities) {
    const struct {
        const char* markup;
        const char* words;
    } cases[] = {
        {"", ""},
        {"今天 <font color=red>农历</font>", "今天 农历"},
        {"a<br>b<br/>", "a\r\nb"},
        {"<table><tr><td>一</td></tr><tr><td>二</td></tr></table>", "一\r\n二"},
        {"<table><tr><td>一<tr><td>二</table>", "一\r\n二"},  // rows closed by the next one
        {"x<hr size=1>y", "x------------y"},
        {"A&amp;B &lt;C&gt;", "A&B <C>"},
        {"<blink>kept</blink> a < b", "kept a < b"},  // unknown tags out, a lone '<' is text
        {"line\r\nwrapped", "line  wrapped"},  // a line break in the source is a space
    };
    for (const auto& c : cases) EXPECT_EQ(GbkToUtf8(MarkupWords(c.markup)), GbkToUtf8(c.words)) << c.markup;
}

// The today line's two rows, with a festival name that needs entities, read back as written.
TEST(MarkupWords, TodayTextReadsAsItsTwoRows) {
    const std::vector<FestivalItem> festivals = {FestivalItem{0, "甲<乙>&丙", 0}};
    const std::string words = MarkupWords(TodayTextFrom(2008, 3, 10, festivals, {}, HolidayDay{}));
    const std::size_t split = words.find("\r\n");
    ASSERT_NE(split, std::string::npos);
    EXPECT_NE(words.find("今天日期: 2008年03月10日"), std::string::npos);
    EXPECT_LT(words.find("今天提醒: 无"), split);
    EXPECT_EQ(words.substr(split + 2), "今天节日: 甲<乙>&丙 ");
}

}  // namespace
}  // namespace rilo
