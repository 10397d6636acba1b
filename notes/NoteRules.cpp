#include "notes/NoteRules.h"

#include <algorithm>
#include <climits>
#include <ctime>

namespace rilo {
namespace {

std::int32_t Clamp32(long long v) { return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

NoteRect At(std::int32_t left, std::int32_t top, long long width, long long height) {
    return {left, top, Clamp32(left + width), Clamp32(top + height)};
}

}  // namespace

NoteRect RectOf(const NoteRecord& note) { return {note.left, note.top, note.right, note.bottom}; }

bool HasStoredSize(const NoteRecord& note) { return RectOf(note).Width() > 0 && RectOf(note).Height() > 0; }

bool StoreNotePlace(NoteRecord& note, bool fullSize, const NoteRect& window) {
    const NoteRecord before = note;
    note.fullSize = fullSize ? 1 : 0;
    const NoteRect place = fullSize ? window : At(window.left, window.top, RectOf(note).Width(), RectOf(note).Height());
    note.left = place.left;
    note.top = place.top;
    note.right = place.right;
    note.bottom = place.bottom;
    return before.fullSize != note.fullSize || !(RectOf(before) == place);
}

NoteRect RolledUpRect(const NoteRect& window) { return At(window.left, window.top, kNoteMinWidth, kNoteMinHeight); }

NoteRect UnrolledRect(const NoteRecord* note, const NoteRect& window, long long rememberedWidth,
                      long long rememberedHeight) {
    long long width = rememberedWidth, height = rememberedHeight;
    if (note && HasStoredSize(*note)) {
        width = RectOf(*note).Width();
        height = RectOf(*note).Height();
    }
    return At(window.left, window.top, std::max<long long>(width, kNoteMinWidth),
              std::max<long long>(height, kNoteMinHeight));
}

NoteRect MoveOntoArea(const NoteRect& rect, const NoteRect& area) {
    // The top-left edge wins: a rectangle larger than the area keeps its title strip in sight.
    auto shift = [](long long low, long long high, long long areaLow, long long areaHigh) -> long long {
        if (low < areaLow) return areaLow - low;
        if (high > areaHigh) return std::max(areaHigh - high, areaLow - low);
        return 0;
    };
    const long long dx = shift(rect.left, rect.right, area.left, area.right);
    const long long dy = shift(rect.top, rect.bottom, area.top, area.bottom);
    return At(Clamp32(rect.left + dx), Clamp32(rect.top + dy), rect.Width(), rect.Height());
}

NoteTitleCheck CheckNoteTitle(const std::string& gbkTitle) {
    if (gbkTitle.size() < 2) return NoteTitleCheck::kTooShort;
    if (gbkTitle.size() > kNoteTitleBytes) return NoteTitleCheck::kTooLong;
    return NoteTitleCheck::kAccepted;
}

std::string NoteTitleMessage(NoteTitleCheck check) {
    switch (check) {
    case NoteTitleCheck::kTooShort: return "便签标题输入不正确";
    case NoteTitleCheck::kTooLong: return "便签标题太长, 最多127个字节 (63个汉字)";
    case NoteTitleCheck::kAccepted: break;
    }
    return "";
}

std::string NoteFooterText(TimeValue created) {
    std::tm local{};
    char text[32] = "";
    if (ToLocalTime(created, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string("创建时间: ") + text;
}

}  // namespace rilo
