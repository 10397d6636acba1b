// The system's files for note bodies: written through and replaced in one step.
#pragma once

#include "notes/NoteBody.h"

namespace rilo {

class WindowsNoteFileSystem : public NoteFileSystem {
public:
    bool MakeDirectory(const std::filesystem::path& directory, std::string* error) override;
    // CreateFileW (always anew), WriteFile of every byte, FlushFileBuffers.
    bool WriteWhole(const std::filesystem::path& file, const std::string& bytes, std::string* error) override;
    // MoveFileExW with replace and write-through.
    bool Replace(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) override;
    void Remove(const std::filesystem::path& file) override;
    ReadOutcome ReadWhole(const std::filesystem::path& file, std::string* bytes, std::string* error) override;
};

// The one the note windows use unless told otherwise.
NoteFileSystem& SystemNoteFiles();

}  // namespace rilo
