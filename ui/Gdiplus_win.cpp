#include "ui/Gdiplus_win.h"

#include <gdiplus.h>

#include <atomic>
#include <memory>

#include "ui/LateLibrary_win.h"

namespace rilo {

namespace {
std::atomic<int> g_started{0};
std::unique_ptr<GdiplusSession> g_forTheRun;  // started by the first picture

template <typename Function>
Function Gdiplus(const char* name) {
    return LateFunction<Function>(L"gdiplus.dll", name);
}
}  // namespace

GdiplusSession::GdiplusSession() {
    static const auto startup = Gdiplus<decltype(&Gdiplus::GdiplusStartup)>("GdiplusStartup");
    if (!startup) return;
    Gdiplus::GdiplusStartupInput input;
    started_ = startup(&token_, &input, nullptr) == Gdiplus::Ok;
    if (started_) ++g_started;
}

GdiplusSession::~GdiplusSession() {
    if (!started_) return;
    static const auto shutdown = Gdiplus<decltype(&Gdiplus::GdiplusShutdown)>("GdiplusShutdown");
    if (shutdown) shutdown(token_);
    --g_started;
}

bool GdiplusSession::Running() { return g_started > 0; }

HBITMAP DecodePicture(const std::wstring& path, COLORREF background) {
    if (!GdiplusSession::Running()) g_forTheRun = std::make_unique<GdiplusSession>();
    if (!GdiplusSession::Running()) return nullptr;
    using namespace Gdiplus::DllExports;
    static const auto load = Gdiplus<decltype(&GdipCreateBitmapFromFile)>("GdipCreateBitmapFromFile");
    static const auto toBitmap = Gdiplus<decltype(&GdipCreateHBITMAPFromBitmap)>("GdipCreateHBITMAPFromBitmap");
    static const auto dispose = Gdiplus<decltype(&GdipDisposeImage)>("GdipDisposeImage");
    if (!load || !toBitmap || !dispose) return nullptr;
    Gdiplus::GpBitmap* image = nullptr;
    if (load(path.c_str(), &image) != Gdiplus::Ok || !image) return nullptr;
    HBITMAP decoded = nullptr;
    const Gdiplus::ARGB argb = Gdiplus::Color::MakeARGB(255, GetRValue(background), GetGValue(background),
                                                        GetBValue(background));
    if (toBitmap(image, &decoded, argb) != Gdiplus::Ok) decoded = nullptr;
    dispose(image);
    return decoded;
}

void EndPictureDecoding() { g_forTheRun.reset(); }

}  // namespace rilo
