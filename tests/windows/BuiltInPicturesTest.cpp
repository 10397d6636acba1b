// The four delivered month view pictures, decoded by GDI+ as the panel decodes them.
#include <windows.h>

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "ui/Gdiplus_win.h"

namespace rilo {
namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 300;
// The day numbers are black and red and the lunar labels small and grey, so the pictures must
// stay pale: a bright mean and only a sliver of dark pixels.
constexpr double kMinMeanLuminance = 185.0;
constexpr int kDark = 90;
constexpr double kMaxDarkFraction = 0.001;

struct Luminance {
    double mean = 0;
    double deviation = 0;
    double darkFraction = 0;
};

class SkinPicture : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        gdiplus_ = std::make_unique<GdiplusSession>();
        ASSERT_TRUE(gdiplus_->Started());
    }
    static void TearDownTestSuite() { gdiplus_.reset(); }

    static std::filesystem::path Path() { return std::filesystem::u8path(std::string(RILO_DELIVERED_DIR "/skin/") + GetParam()); }

    // Rec. 601 luma of every pixel, read through a 24-bit lock so any source format compares alike.
    static Luminance Measure(Gdiplus::Bitmap& image) {
        Gdiplus::Rect all(0, 0, static_cast<INT>(image.GetWidth()), static_cast<INT>(image.GetHeight()));
        Gdiplus::BitmapData data{};
        Luminance result;
        if (image.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat24bppRGB, &data) != Gdiplus::Ok) {
            ADD_FAILURE() << "LockBits failed";
            return result;
        }
        double sum = 0, squares = 0;
        long dark = 0;
        for (UINT y = 0; y < data.Height; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride;
            for (UINT x = 0; x < data.Width; ++x) {
                const std::uint8_t* bgr = row + 3 * x;
                const double l = 0.299 * bgr[2] + 0.587 * bgr[1] + 0.114 * bgr[0];
                sum += l;
                squares += l * l;
                if (l < kDark) ++dark;
            }
        }
        image.UnlockBits(&data);
        const double n = static_cast<double>(data.Width) * data.Height;
        result.mean = sum / n;
        result.deviation = std::sqrt(std::max(0.0, squares / n - result.mean * result.mean));
        result.darkFraction = dark / n;
        return result;
    }

    static std::unique_ptr<GdiplusSession> gdiplus_;
};

std::unique_ptr<GdiplusSession> SkinPicture::gdiplus_;

TEST_P(SkinPicture, DecodesAtGridSizeAndStaysLightUnderText) {
    const std::filesystem::path path = Path();
    ASSERT_TRUE(std::filesystem::exists(path)) << path.u8string();
    EXPECT_LT(std::filesystem::file_size(path), 100u * 1024u);

    Gdiplus::Bitmap image(path.wstring().c_str());
    ASSERT_EQ(image.GetLastStatus(), Gdiplus::Ok);
    GUID format{};
    ASSERT_EQ(image.GetRawFormat(&format), Gdiplus::Ok);
    EXPECT_TRUE(IsEqualGUID(format, Gdiplus::ImageFormatJPEG));
    EXPECT_EQ(image.GetWidth(), static_cast<UINT>(kWidth));
    EXPECT_EQ(image.GetHeight(), static_cast<UINT>(kHeight));

    const Luminance l = Measure(image);
    EXPECT_GT(l.mean, kMinMeanLuminance);
    EXPECT_LE(l.darkFraction, kMaxDarkFraction);
    // A picture, not a flat fill that a broken decode or a placeholder would give.
    EXPECT_GT(l.deviation, 4.0);
}

INSTANTIATE_TEST_SUITE_P(BuiltInPictures, SkinPicture,
                         ::testing::Values("mireth.jpg", "bluesky.jpg", "pinktree.jpg", "island.jpg"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace rilo
