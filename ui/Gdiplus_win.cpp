#include "ui/Gdiplus_win.h"

#include <gdiplus.h>

#include <atomic>

namespace rilo {

namespace {
std::atomic<int> g_started{0};
}

GdiplusSession::GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    started_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    if (started_) ++g_started;
}

GdiplusSession::~GdiplusSession() {
    if (!started_) return;
    Gdiplus::GdiplusShutdown(token_);
    --g_started;
}

bool GdiplusSession::Running() { return g_started > 0; }

}  // namespace rilo
