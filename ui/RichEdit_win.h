// The rich edit control's plumbing: contents streamed in and out, character formats as fonts,
// and its plain text.
#pragma once

#include <windows.h>
#include <richedit.h>

#include <string>

namespace rilo {

// The rich edit window classes, loaded by the first window that holds one rather than at start.
void LoadRichEditClasses();

// What a stream-in came to: the error the control left in the stream (0 when none) and whether it
// read every byte it was offered.
struct StreamInResult {
    DWORD error = 0;
    bool whole = false;
    bool ok() const { return error == 0 && whole; }
};

// Replaces the contents with `rtf`, read as RTF.
StreamInResult StreamInRtf(HWND edit, const std::string& rtf);
// Replaces the contents with `text` as plain text, even one that begins with "{\rtf" (which
// WM_SETTEXT would read as mark-up).
StreamInResult StreamInText(HWND edit, const std::wstring& text);
// The contents as RTF into `rtf`; the error the control left in the stream, 0 when none.
DWORD StreamOutRtf(HWND edit, std::string* rtf);

// The whole text, lines ending in CR LF.
std::wstring RichEditText(HWND edit);

// The format of the selection (of the caret when nothing is selected).
CHARFORMAT2W SelectionFormat(HWND edit);
// The text colour of `format`, the window text colour where it says automatic.
COLORREF TextColourOf(const CHARFORMAT2W& format);
// Character formats measure in twips, fonts in pixels at `dpi` dots per inch.
LOGFONTW FontOf(const CHARFORMAT2W& format, int dpi);
CHARFORMAT2W FormatOf(const LOGFONTW& font, COLORREF colour, int dpi);

}  // namespace rilo
