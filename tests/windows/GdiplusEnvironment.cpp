// The windows under test decode pictures without the application around them: GDI+ is started
// here for the whole run, through the owner the application uses.
#include <gtest/gtest.h>

#include <memory>

#include "ui/Gdiplus_win.h"

namespace rilo {
namespace {

class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        session_ = std::make_unique<GdiplusSession>();
        ASSERT_TRUE(session_->Started());
    }
    void TearDown() override { session_.reset(); }

private:
    std::unique_ptr<GdiplusSession> session_;
};

const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);
    return true;
}();

// Decoding needs GDI+ until the last owner goes, whichever owner started first.
TEST(GdiplusSession, RunningWhileAnyOwnerLives) {
    ASSERT_TRUE(GdiplusSession::Running());  // the run's own owner
    {
        GdiplusSession first;
        EXPECT_TRUE(first.Started());
        {
            GdiplusSession second;
            EXPECT_TRUE(second.Started());
        }
        EXPECT_TRUE(GdiplusSession::Running());
    }
    EXPECT_TRUE(GdiplusSession::Running());
}

}  // namespace
}  // namespace rilo
