// The note window's rules that need no window: its place and size as stored with the note,
// and what the title dialog accepts.
#pragma once

#include <cstdint>
#include <string>

#include "base/Clock.h"
#include "notes/Notes.h"

namespace rilo {

// A rolled-up note shows its title strip only; no note is ever smaller.
constexpr int kNoteMinWidth = 250;
constexpr int kNoteMinHeight = 50;

struct NoteRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    long long Width() const { return static_cast<long long>(right) - left; }
    long long Height() const { return static_cast<long long>(bottom) - top; }
    bool operator==(const NoteRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

NoteRect RectOf(const NoteRecord& note);
// True when the note's stored rectangle has a positive width and height.
bool HasStoredSize(const NoteRecord& note);

// Records the window's place with the note. At full size the window's rectangle is the note's;
// rolled up, the stored rectangle keeps its full size and moves to the window's top-left
// corner. True when anything of the record changed.
bool StoreNotePlace(NoteRecord& note, bool fullSize, const NoteRect& window);

// The window rectangle of a rolled-up note at the window's present top-left corner.
NoteRect RolledUpRect(const NoteRect& window);
// The window rectangle of an unrolled note at the window's top-left corner: the note's stored
// size when it has one, else `remembered` (the last full size the window had), never less than
// the minimum.
NoteRect UnrolledRect(const NoteRecord* note, const NoteRect& window, long long rememberedWidth,
                      long long rememberedHeight);

// `rect` moved the least distance that puts it inside `area`; its top-left corner wins when it
// is larger than the area.
NoteRect MoveOntoArea(const NoteRect& rect, const NoteRect& area);

// The title dialog's verdict on a GBK title.
enum class NoteTitleCheck { kAccepted, kTooShort, kTooLong };
NoteTitleCheck CheckNoteTitle(const std::string& gbkTitle);
// The message for a refused title; empty for an accepted one.
std::string NoteTitleMessage(NoteTitleCheck check);

// The footer line: "创建时间: " and the local "%Y-%m-%d %H:%M:%S" of the creation time.
std::string NoteFooterText(TimeValue created);

}  // namespace rilo
