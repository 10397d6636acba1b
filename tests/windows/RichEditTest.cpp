// The rich edit plumbing on real controls: what goes in comes back out, in RTF and as plain text,
// and a character format and a font turn into each other.
#include <windows.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <string>

#include "ui/RichEdit_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

class RichEditPlumbing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(LoadLibraryW(L"riched20.dll"), nullptr);
        for (HWND* edit : {&source_, &target_}) {
            *edit = CreateWindowExW(0, RICHEDIT_CLASSW, L"", WS_POPUP | ES_MULTILINE, 0, 0, 300, 200, nullptr,
                                    nullptr, nullptr, nullptr);
            ASSERT_NE(*edit, nullptr);
            SendMessageW(*edit, EM_EXLIMITTEXT, 0, 1 << 20);
        }
    }
    void TearDown() override {
        DestroyWindow(source_);
        DestroyWindow(target_);
    }

    HWND source_ = nullptr;
    HWND target_ = nullptr;
};

TEST_F(RichEditPlumbing, RtfComesBackWholeThroughAnotherControl) {
    const std::wstring text = Wide("便签第一行\r\nsecond line {braces} \\ back-slash");
    ASSERT_TRUE(StreamInText(source_, text).ok());
    std::string rtf;
    ASSERT_EQ(StreamOutRtf(source_, &rtf), 0u);
    ASSERT_EQ(rtf.compare(0, 5, "{\\rtf"), 0) << rtf;

    const StreamInResult in = StreamInRtf(target_, rtf);
    EXPECT_EQ(in.error, 0u);
    EXPECT_TRUE(in.whole);
    EXPECT_EQ(RichEditText(target_), text);
}

// Plain text is never read as mark-up, and a text longer than the control's read buffer arrives
// in whole characters. (The long text has no line breaks: a CR LF that falls across two reads
// comes out as two breaks.)
TEST_F(RichEditPlumbing, PlainTextArrivesAsGiven) {
    std::wstring longText;
    for (int i = 0; i < 12000; ++i) longText += Wide("历史上的今天 ") + std::to_wstring(i) + L" ";
    const std::wstring cases[] = {L"", L"{\\rtf1 not mark-up}", Wide("中文 and Latin"), longText};
    for (const std::wstring& text : cases) {
        const StreamInResult in = StreamInText(target_, text);
        EXPECT_TRUE(in.ok()) << in.error << " " << text.size();
        EXPECT_EQ(RichEditText(target_), text) << text.size();
    }
}

TEST(RichEditFormats, FontAndFormatTurnIntoEachOther) {
    struct Case {
        LONG height;
        LONG weight;
        bool italic, underline, strikeOut;
        BYTE charset, expectedCharset;
        int dpi;
    } cases[] = {
        {-12, FW_NORMAL, false, false, false, GB2312_CHARSET, GB2312_CHARSET, 96},
        {-16, FW_BOLD, true, false, true, ANSI_CHARSET, GB2312_CHARSET, 96},     // Latin kept readable as Chinese
        {-20, FW_NORMAL, false, true, false, DEFAULT_CHARSET, GB2312_CHARSET, 120},
        {-15, FW_HEAVY, false, false, false, CHINESEBIG5_CHARSET, CHINESEBIG5_CHARSET, 120},
    };
    for (const Case& c : cases) {
        LOGFONTW font{};
        font.lfHeight = c.height;
        font.lfWeight = c.weight;
        font.lfItalic = c.italic;
        font.lfUnderline = c.underline;
        font.lfStrikeOut = c.strikeOut;
        font.lfCharSet = c.charset;
        font.lfPitchAndFamily = FF_MODERN | FIXED_PITCH;
        lstrcpynW(font.lfFaceName, L"SimSun", LF_FACESIZE);

        const CHARFORMAT2W format = FormatOf(font, RGB(1, 2, 3), c.dpi);
        EXPECT_EQ(format.yHeight, MulDiv(-c.height, 1440, c.dpi)) << c.height;
        EXPECT_EQ(format.crTextColor, RGB(1, 2, 3));
        EXPECT_EQ(TextColourOf(format), RGB(1, 2, 3));
        EXPECT_EQ(format.bCharSet, c.expectedCharset);

        const LOGFONTW back = FontOf(format, c.dpi);
        EXPECT_EQ(back.lfHeight, c.height) << c.height;
        EXPECT_EQ(back.lfWeight, c.weight >= FW_BOLD ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(back.lfItalic != 0, c.italic);
        EXPECT_EQ(back.lfUnderline != 0, c.underline);
        EXPECT_EQ(back.lfStrikeOut != 0, c.strikeOut);
        EXPECT_EQ(back.lfCharSet, c.expectedCharset);
        EXPECT_EQ(back.lfPitchAndFamily, font.lfPitchAndFamily);
        EXPECT_STREQ(back.lfFaceName, L"SimSun");
    }
    CHARFORMAT2W automatic{};
    automatic.dwEffects = CFE_AUTOCOLOR;
    automatic.crTextColor = RGB(9, 9, 9);
    EXPECT_EQ(TextColourOf(automatic), GetSysColor(COLOR_WINDOWTEXT));
}

}  // namespace
}  // namespace rilo
