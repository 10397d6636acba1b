#include "monthview/BackgroundPicture_win.h"

#include <vector>

#include "base/TextCodec.h"
#include "resources/resource.h"
#include "ui/Files_win.h"
#include "ui/Gdiplus_win.h"
#include "ui/Prompts_win.h"
#include "ui/WideText_win.h"

namespace rilo {

const wchar_t* BuiltInPicture(int command) {
    switch (command) {
    case ID_MONTHVIEW_PICTURE1: return L"\\skin\\mireth.jpg";
    case ID_MONTHVIEW_PICTURE2: return L"\\skin\\bluesky.jpg";
    case ID_MONTHVIEW_PICTURE3: return L"\\skin\\pinktree.jpg";
    case ID_MONTHVIEW_PICTURE4: return L"\\skin\\island.jpg";
    default: return nullptr;
    }
}

void CBackgroundPicture::Open(const std::wstring& path) {
    path_ = path;
    if (!Load(path_)) path_.clear();
}

bool CBackgroundPicture::Follow(const SettingsRecord& after) {
    if (after.s_backpicture == Gbk(path_) || after.s_showpicture != 1) return false;
    Open(Wide(after.s_backpicture));
    return true;
}

bool CBackgroundPicture::Load(const std::wstring& path) {
    if (!FileIsReadable(path)) return false;
    // A file that exists but does not decode leaves the picture on with nothing to draw.
    bitmap_.reset();
    bitmap_.reset(DecodePicture(path, RGB(255, 255, 255)));
    return true;
}

bool CBackgroundPicture::Take(const std::wstring& path, SettingsRecord& next) {
    path_ = path;
    next.s_backpicture.clear();
    const bool loaded = Load(path);
    if (loaded) {
        next.s_showpicture = 1;
        next.s_backpicture = TruncateGbk(Gbk(path), kBackPictureMaxBytes);
    } else {
        path_.clear();
        bitmap_.reset();
        next.s_showpicture = 0;
    }
    return loaded;
}

void CBackgroundPicture::Toggle() {
    SettingsRecord next = Settings();
    next.s_showpicture = !path_.empty() && next.s_showpicture != 1 ? 1 : 0;
    ChangeSettings(next);  // the panel redraws in its listener
}

bool CBackgroundPicture::ChooseFile(HWND owner, std::wstring* file) const {
    *file = path_;
    const std::vector<FileFilter> filters = {
        {Wide("所有图片文件"), L"*.bmp;*.jpg;*.jpeg;*.png"},
        {Wide("BMP图片文件(*.bmp)"), L"*.bmp"},
        {Wide("JPG图片文件(*.jpg)"), L"*.jpg;*.jpeg"},
        {Wide("PNG图片文件(*.png)"), L"*.png"},
    };
    return CurrentPrompts().ChooseOpenFile(owner, filters, file);
}

void CBackgroundPicture::Stretch(HDC dc, int x, int y, int width, int height) const {
    if (path_.empty() || !bitmap_) return;
    MemoryDC source = CreateMemoryDC(dc);
    SelectGuard selected(source.get(), bitmap_.get());
    BITMAP info{};
    GetObjectW(bitmap_.get(), sizeof info, &info);
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, x, y, width, height, source.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}

}  // namespace rilo
