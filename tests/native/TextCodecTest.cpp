#include <gtest/gtest.h>

#include "base/TextCodec.h"

namespace rilo {
namespace {

TEST(TextCodec, NarrowLiteralsAreGbk) {
    // The build compiles UTF-8 sources with GBK narrow literals.
    EXPECT_EQ(std::string("中"), std::string("\xD6\xD0"));
    EXPECT_EQ(std::string("闰五月小"), std::string("\xC8\xF2\xCE\xE5\xD4\xC2\xD0\xA1"));
}

TEST(TextCodec, ConvertsBothWays) {
    const std::string utf8 = "\xE9\x97\xB0\xE4\xBA\x94\xE6\x9C\x88 leap \xE5\xAE\x88";  // 闰五月 leap 守
    EXPECT_EQ(Utf8ToGbk(utf8), std::string("闰五月 leap 守"));
    EXPECT_EQ(GbkToUtf8("闰五月 leap 守"), utf8);
    EXPECT_EQ(GbkToUtf16("魔羯座"), std::u16string(u"\u9B54\u7FAF\u5EA7"));
    EXPECT_EQ(Utf16ToGbk(u"\u9B54\u7FAF\u5EA7"), std::string("魔羯座"));
    EXPECT_EQ(GbkToUtf8(""), "");
}

TEST(TextCodec, BadInputIsReplacedNotDropped) {
    // A lone lead byte at the end, and UTF-8 that is cut short.
    EXPECT_EQ(GbkToUtf8("a\xD6"), "a\xEF\xBF\xBD");
    EXPECT_EQ(Utf8ToGbk("a\xE4\xB8"), "a??");
    // A character GBK cannot hold.
    EXPECT_EQ(Utf8ToGbk("\xF0\x9F\x98\x80x"), "?x");
}

TEST(TextCodec, TellsWhetherTypedTextFitsGbk) {
    struct Case {
        const char* name;
        std::u16string text;
        bool fits;
    };
    const Case cases[] = {
        {"empty", u"", true},
        {"simplified Chinese", u"\u4E2D\u79CB\u8282", true},             // 中秋节
        {"traditional form GBK holds", u"\u81FA\u7063", true},           // 臺灣
        {"ASCII with a question mark of its own", u"Party? 2024", true},
        {"full-width punctuation and the euro sign", u"\uFF08\u2014\u20AC\uFF09", true},
        {"emoji (a surrogate pair)", u"\u751F\u65E5\U0001F382", false},  // 生日🎂
        {"Korean syllable", u"\uD55C", false},
        {"lone high surrogate", std::u16string(1, u'\xD83D'), false},
        {"replacement character", u"\uFFFD", false},
        {"character beyond GBK's CJK block", u"\u9FCD", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsGbkRepresentable(c.text), c.fits) << c.name;
    }
}

TEST(TextCodec, TruncationNeverSplitsACharacter) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const Case cases[] = {
        {"fits", "中文", 4, "中文"},
        {"cut inside the second character", "中文", 3, "中"},
        {"cut inside the first character", "中文", 1, ""},
        {"ascii before", "a中b", 2, "a"},
        {"ascii after", "a中b", 3, "a中"},
        {"trail byte that looks like a backslash", "\x81\x5C" "x", 1, ""},
        {"lone lead byte at the end", "ab\xD6", 3, "ab\xD6"},
        {"limit zero", "abc", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncateGbk(c.text, c.limit), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace rilo
