// Sticky note records, their table `memo` and the names and places of their body files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/Clock.h"
#include "store/RecordCollection.h"

namespace rilo {

// Text limits in GBK bytes.
constexpr std::size_t kNoteTitleBytes = 127;
constexpr std::size_t kNoteFileNameBytes = 259;

// One row of `memo`. The rectangle is kept as corners; the table holds position and size.
struct NoteRecord {
    std::int32_t id = 0;
    std::uint32_t frameColour = 0;       // m_titlecolor, 0x00BBGGRR
    std::uint32_t backgroundColour = 0;  // m_backcolor, 0x00BBGGRR
    void* window = nullptr;              // the note window showing this note; never stored
    std::int32_t fullSize = 0;           // m_extend: 1 full size, 0 rolled up
    TimeValue created = 0;               // m_time
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;   // m_left + m_width
    std::int32_t bottom = 0;  // m_top + m_height
    std::string title;        // at most kNoteTitleBytes
    std::string bodyFile;     // file name inside the "memo" directory, at most kNoteFileNameBytes
};

// The notes of the run, keyed by m_id.
RecordCollection<NoteRecord>& Notes();

// Empties the collection and fills it from the table; a failed query leaves it empty. Returns 1.
int LoadNotes();
NoteRecord* FindNote(std::int32_t id);
// Inserts the row (the record's id is ignored) and returns the record with its new id: moved
// into the collection, or, when the collection already holds a record under that id, left with
// the caller. On failure returns nullptr and the record stays with the caller with id 0.
NoteRecord* AddNote(std::unique_ptr<NoteRecord>& record);
// Rewrites the row of record.id from the record; the creation time is never changed. 1, or 0
// when the statement failed or no row has that id.
int UpdateNote(NoteRecord& record);
// Deletes the row; on success frees the record and removes its body file from
// True when no row of the table or record of the collection names the body file `name`
// (GBK); false too when the table cannot say.
bool BodyFileShared(const std::string& name);

// True for a GBK body file name that names a plain file of the memo directory on every system:
// no separator, drive or character Windows refuses in a name, no trailing dot or space (which
// Windows drops, so "x.dat." would be another file), and no device name (CON, PRN, AUX, NUL,
// COM1 ... COM9, LPT1 ... LPT9, in any case, with or without an extension).
bool IsPlainBodyName(const std::string& gbkName);

// programDirectory/memo. 1 on success, 0 on failure (record and file are kept).
int DeleteNote(std::int32_t id, const std::filesystem::path& programDirectory);
void FreeNotes();

// "%d_%06d.dat" of a time and a number 0 ... 32767: 1000 and 42 give "1000_000042.dat".
std::string NoteBodyFileName(TimeValue time, int number);
// A number source for new body names; any int is folded into 0 ... 32767.
using NoteNumberSource = std::function<int()>;
// The name for a new note's body file from Now() and `random` (by default a seeded engine),
// drawn again while a held note or a file in the memo directory already has it.
std::string NewNoteBodyFileName(const std::filesystem::path& programDirectory,
                                const NoteNumberSource& random = {});

// True when no row of the table or record of the collection names the body file `name`
// (GBK); false too when the table cannot say.
bool BodyFileShared(const std::string& name);

// True for a GBK body file name that names a plain file of the memo directory on every system:
// no separator, drive or character Windows refuses in a name, no trailing dot or space (which
// Windows drops, so "x.dat." would be another file), and no device name (CON, PRN, AUX, NUL,
// COM1 ... COM9, LPT1 ... LPT9, in any case, with or without an extension).
bool IsPlainBodyName(const std::string& gbkName);

// programDirectory/memo.
std::filesystem::path NoteBodyDirectory(const std::filesystem::path& programDirectory);
// The body file of a GBK file name; empty when the name is empty or is not a plain file name
// (a damaged row must reach neither a file outside the directory nor a device).
std::filesystem::path NoteBodyPath(const std::filesystem::path& programDirectory,
                                   const std::string& fileName);

}  // namespace rilo
