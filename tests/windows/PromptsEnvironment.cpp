// Outside a test that answers them itself, a question or chooser fails the test at once
// instead of leaving a modal window that nobody closes.
#include <gtest/gtest.h>

#include "base/TextCodec.h"
#include "tests/support/RecordingPrompts_win.h"

namespace rilo {
namespace {

class UnexpectedPrompts : public Prompts {
public:
    int Message(HWND, const std::wstring& text, const std::wstring&, UINT) override {
        ADD_FAILURE() << "unexpected message box: " << GbkToUtf8(Gbk(text));
        return IDCANCEL;
    }
    bool ChooseColour(HWND, COLORREF*) override {
        ADD_FAILURE() << "unexpected colour chooser";
        return false;
    }
    bool ChooseOpenFile(HWND, const std::vector<FileFilter>&, std::wstring*) override {
        ADD_FAILURE() << "unexpected file chooser";
        return false;
    }
    bool ChooseSaveFile(HWND, const std::vector<FileFilter>&, const std::wstring&, std::wstring*) override {
        ADD_FAILURE() << "unexpected save chooser";
        return false;
    }
    bool ChooseTextFont(HWND, LOGFONTW*, COLORREF*) override {
        ADD_FAILURE() << "unexpected font chooser";
        return false;
    }

};

class PromptsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SetFallback(); }

    // ScopedPrompts gives back the system's dialogs when it goes; this puts the guard back.
    static void SetFallback() {
        static UnexpectedPrompts unexpected;
        SetPrompts(&unexpected);
    }
};

class FallbackAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { PromptsEnvironment::SetFallback(); }
};

const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new PromptsEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FallbackAfterEachTest);
    return true;
}();

}  // namespace
}  // namespace rilo
