// Moving a dialog's plain record into its controls and back: check boxes as 0 or 1, radio
// groups as the index of the chosen button, texts as GBK at the model and UTF-16 at the
// control.
#pragma once

#include <windows.h>

#include <cstddef>
#include <initializer_list>
#include <string>

namespace rilo {

// Any value but 0 ticks the box.
void SetCheck(HWND dialog, int id, int value);
int GetCheck(HWND dialog, int id);

// The buttons firstId ... lastId form one group; an index outside it clears them all.
void SetRadioIndex(HWND dialog, int firstId, int lastId, int index);
// -1 when none is chosen.
int GetRadioIndex(HWND dialog, int firstId, int lastId);

void SetItemTextGbk(HWND dialog, int id, const std::string& gbk);
// At most `maxBytes` GBK bytes, never half a character.
std::string GetItemTextGbk(HWND dialog, int id, std::size_t maxBytes = std::string::npos);

// False when the control's text holds a character GBK has no code for (it would be stored as
// "?"): such input is refused, never stored changed.
bool ItemTextFitsGbk(HWND dialog, int id);

void EnableItems(HWND dialog, std::initializer_list<int> ids, bool enabled);

// Centres `window` on the desktop's work area; one larger than it starts at its top left.
void CentreOnDesktop(HWND window);

}  // namespace rilo
