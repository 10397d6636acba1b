#include "ui/TextLabel_win.h"

#include "ui/ControlHelpers_win.h"
#include "ui/Dpi_win.h"
#include "ui/WideText_win.h"

namespace rilo {

namespace {

bool SameFont(const LabelStyle& a, const LabelStyle& b) {
    return a.face == b.face && a.points == b.points && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline;
}

}  // namespace

CTextLabel::CTextLabel() {
    MakeFont();
}

CTextLabel::~CTextLabel() {
    Detach();
}

HWND CTextLabel::Create(HWND parent, int id, const RECT& rect, const std::wstring& text) {
    return CreateChildControl(L"Static", text, SS_LEFT, 0, parent, id, rect,
                              [this](HWND label) { return AttachLabel(label); });
}

bool CTextLabel::AttachLabel(HWND label) {
    if (!Attach(label)) {
        return false;
    }
    Repaint();
    return true;
}

void CTextLabel::SetStyle(const LabelStyle& style) {
    const bool newFont = !SameFont(style, style_) || !font_;
    style_ = style;
    if (newFont) {
        MakeFont();
    }
    Repaint();
}

void CTextLabel::SetText(const std::wstring& text) {
    if (Hwnd() != nullptr) {
        SetWindowTextW(Hwnd(), text.c_str());  // repaints through WM_SETTEXT
    }
}

void CTextLabel::SetText(const std::string& gbk) {
    SetText(Wide(gbk));
}

void CTextLabel::MakeFont() {
    LOGFONTW look = {};
    look.lfHeight = -MulDiv(style_.points, static_cast<int>(WindowDpi(Hwnd())), 72);
    look.lfWeight = style_.bold ? FW_BOLD : FW_NORMAL;
    look.lfItalic = style_.italic ? TRUE : FALSE;
    look.lfUnderline = style_.underline ? TRUE : FALSE;
    // Any face, Latin or Chinese, is matched by its name, not by a character set.
    look.lfCharSet = DEFAULT_CHARSET;
    look.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(look.lfFaceName, style_.face.c_str(), LF_FACESIZE);
    // The old font is not selected anywhere: painting selects it only for its own scope.
    font_.reset(CreateFontIndirectW(&look));
}

void CTextLabel::Paint(HDC dc) const {
    RECT client;
    GetClientRect(Hwnd(), &client);
    FillSolid(dc, client, style_.back);
    // Lines break between words, and inside a run of Chinese wider than the label.
    DrawControlText(dc, WindowText(Hwnd()), client, font_.get(), style_.text,
                    DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
}

void CTextLabel::Repaint() const {
    if (Hwnd() != nullptr) {
        InvalidateRect(Hwnd(), nullptr, FALSE);
    }
}

LRESULT CTextLabel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PaintDC dc(Hwnd());
        Paint(dc.get());
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_.get());
    case WM_SETFONT:
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefaultHandling(message, wParam, lParam);
        Repaint();
        return result;
    }
    default:
        break;
    }
    return DefaultHandling(message, wParam, lParam);
}

}  // namespace rilo
