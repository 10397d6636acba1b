// Saving a note's body file so that no save can lose it: the new text goes to a file beside
// the body and replaces the body in one step only when it was written whole.
#pragma once

#include <filesystem>
#include <string>

namespace rilo {

enum class ReadOutcome { kRead, kMissing, kFailed };

// The file operations a body save needs. The program uses the system's; tests put failures
// in at each step. Error texts are GBK, shown to the user as they stand.
class NoteFileSystem {
public:
    virtual ~NoteFileSystem() = default;
    // Makes the directory when it is missing.
    virtual bool MakeDirectory(const std::filesystem::path& directory, std::string* error) = 0;
    // Creates the file anew, writes every byte and flushes it to the disk.
    virtual bool WriteWhole(const std::filesystem::path& file, const std::string& bytes, std::string* error) = 0;
    // Puts `from` in the place of `to` in one step; `to` stays as it was on failure.
    virtual bool Replace(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string* error) = 0;
    virtual void Remove(const std::filesystem::path& file) = 0;
    // The whole file into `bytes`; kFailed (and `error` says why) for a file that is there but
    // cannot be read, as one another program holds open.
    virtual ReadOutcome ReadWhole(const std::filesystem::path& file, std::string* bytes, std::string* error) = 0;
};

// The standard library's files: a stream that is flushed and a rename, which replaces the
// target in one step on POSIX systems.
class StdNoteFileSystem : public NoteFileSystem {
public:
    bool MakeDirectory(const std::filesystem::path& directory, std::string* error) override;
    bool WriteWhole(const std::filesystem::path& file, const std::string& bytes, std::string* error) override;
    bool Replace(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) override;
    void Remove(const std::filesystem::path& file) override;
    ReadOutcome ReadWhole(const std::filesystem::path& file, std::string* bytes, std::string* error) override;
};

// The file a save writes before it replaces the body: the body's path with ".new" added.
std::filesystem::path NoteBodyScratchPath(const std::filesystem::path& body);

// Writes `rtf` as the body file `fileName` of the program's memo directory (made when
// missing). On any failure the old body is untouched, the scratch file is gone and `error`
// says why. A name that is not a plain file name is refused.
bool SaveNoteBody(NoteFileSystem& files, const std::filesystem::path& programDirectory,
                  const std::string& fileName, const std::string& rtf, std::string* error);

// True for a whole RTF document: "{\rtf" at the start and its group closed at the end.
bool IsWholeRtf(const std::string& text);

}  // namespace rilo
