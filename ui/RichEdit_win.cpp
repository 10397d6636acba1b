#include "ui/RichEdit_win.h"

#include <algorithm>
#include <cstring>

namespace rilo {

void LoadRichEditClasses() {
    static const HMODULE module = ::LoadLibraryW(L"riched20.dll");  // stays for the run
    (void)module;
}

namespace {

// Bytes handed to EM_STREAMIN in pieces of whole characters of `unit` bytes.
struct ByteSource {
    const char* data;
    std::size_t size;
    std::size_t unit;
    std::size_t at = 0;
};

DWORD CALLBACK FeedBytes(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto* source = reinterpret_cast<ByteSource*>(cookie);
    const std::size_t room = static_cast<std::size_t>(std::max<LONG>(wanted, 0)) / source->unit * source->unit;
    const std::size_t n = std::min(room, source->size - source->at);
    std::memcpy(buffer, source->data + source->at, n);
    source->at += n;
    *given = static_cast<LONG>(n);
    return 0;
}

DWORD CALLBACK CollectBytes(DWORD_PTR cookie, LPBYTE bytes, LONG count, LONG* done) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(bytes), count);
    *done = count;
    return 0;
}

StreamInResult StreamIn(HWND edit, WPARAM format, ByteSource source) {
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, FeedBytes};
    SendMessageW(edit, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
    return StreamInResult{stream.dwError, source.at == source.size};
}

}  // namespace

StreamInResult StreamInRtf(HWND edit, const std::string& rtf) {
    return StreamIn(edit, SF_RTF, ByteSource{rtf.data(), rtf.size(), 1});
}

StreamInResult StreamInText(HWND edit, const std::wstring& text) {
    return StreamIn(edit, SF_TEXT | SF_UNICODE,
                    ByteSource{reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t),
                               sizeof(wchar_t)});
}

DWORD StreamOutRtf(HWND edit, std::string* rtf) {
    rtf->clear();
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(rtf), 0, CollectBytes};
    SendMessageW(edit, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    return stream.dwError;
}

std::wstring RichEditText(HWND edit) {
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_USECRLF, 1200};
    const LRESULT n = SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
    if (n <= 0) return std::wstring();
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GETTEXTEX get{};
    get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    get.flags = GT_USECRLF;
    get.codepage = 1200;
    SendMessageW(edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(&text[0]));
    return text.c_str();
}

CHARFORMAT2W SelectionFormat(HWND edit) {
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format;
}

COLORREF TextColourOf(const CHARFORMAT2W& format) {
    return (format.dwEffects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : format.crTextColor;
}

LOGFONTW FontOf(const CHARFORMAT2W& format, int dpi) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(format.yHeight, dpi, 1440);
    font.lfWeight = (format.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (format.dwEffects & CFE_ITALIC) ? TRUE : FALSE;
    font.lfUnderline = (format.dwEffects & CFE_UNDERLINE) ? TRUE : FALSE;
    font.lfStrikeOut = (format.dwEffects & CFE_STRIKEOUT) ? TRUE : FALSE;
    font.lfCharSet = format.bCharSet;
    font.lfPitchAndFamily = format.bPitchAndFamily;
    lstrcpynW(font.lfFaceName, format.szFaceName, LF_FACESIZE);
    return font;
}

CHARFORMAT2W FormatOf(const LOGFONTW& font, COLORREF colour, int dpi) {
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET |
                    CFM_COLOR;
    const int height = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
    format.yHeight = MulDiv(height, 1440, dpi);
    format.dwEffects = (font.lfWeight >= FW_BOLD ? CFE_BOLD : 0) | (font.lfItalic ? CFE_ITALIC : 0) |
                       (font.lfUnderline ? CFE_UNDERLINE : 0) | (font.lfStrikeOut ? CFE_STRIKEOUT : 0);
    format.crTextColor = colour;
    // A Western script would write the RTF font table without the Chinese code page, and the text
    // read back from it would show boxes: the Chinese script covers Latin too.
    format.bCharSet = font.lfCharSet == ANSI_CHARSET || font.lfCharSet == DEFAULT_CHARSET ? GB2312_CHARSET
                                                                                        : font.lfCharSet;
    format.bPitchAndFamily = font.lfPitchAndFamily;
    lstrcpynW(format.szFaceName, font.lfFaceName, LF_FACESIZE);
    return format;
}

}  // namespace rilo
