#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "notes/NoteBody.h"
#include "notes/Notes.h"
#include "tests/support/TestFiles.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace rilo {
namespace {
namespace fs = std::filesystem;

const char kOldBody[] = "{\\rtf1\\ansi old body}";
const char kNewBody[] = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\b new\\b0 body}";

// The standard files, with one step made to fail the way a disk fails.
class FailingFiles : public StdNoteFileSystem {
public:
    enum Step { kNone, kDirectory, kCreate, kDiskFull, kReplace };
    explicit FailingFiles(Step step) : step_(step) {}

    bool MakeDirectory(const fs::path& directory, std::string* error) override {
        if (step_ == kDirectory) return Refuse(error);
        return StdNoteFileSystem::MakeDirectory(directory, error);
    }
    bool WriteWhole(const fs::path& file, const std::string& bytes, std::string* error) override {
        if (step_ == kCreate) return Refuse(error);
        if (step_ == kDiskFull) {
            // Half the text reaches the disk, then there is no room for the rest.
            StdNoteFileSystem::WriteWhole(file, bytes.substr(0, bytes.size() / 2), nullptr);
            return Refuse(error);
        }
        return StdNoteFileSystem::WriteWhole(file, bytes, error);
    }
    bool Replace(const fs::path& from, const fs::path& to, std::string* error) override {
        if (step_ == kReplace) return Refuse(error);
        return StdNoteFileSystem::Replace(from, to, error);
    }

private:
    static bool Refuse(std::string* error) {
        if (error) *error = "refused";
        return false;
    }
    Step step_;
};

class NoteBodyTest : public ::testing::Test {
protected:
    fs::path Dir() const { return fs::u8path(dir_.path()); }
    std::string Read(const std::string& name) const { return dir_.Read("memo/" + name); }
    void WriteOld(const std::string& name) {
        fs::create_directories(NoteBodyDirectory(Dir()));
        dir_.Write("memo/" + name, kOldBody);
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(NoteBodyDirectory(Dir()))) {
            names.push_back(entry.path().filename().u8string());
        }
        return names;
    }
    test::TempDir dir_;
};

TEST_F(NoteBodyTest, ASaveMakesTheDirectoryAndReplacesTheBodyWhole) {
    StdNoteFileSystem files;
    std::string error;
    ASSERT_TRUE(SaveNoteBody(files, Dir(), "1000_000042.dat", kOldBody, &error)) << error;
    EXPECT_EQ(Read("1000_000042.dat"), kOldBody);
    ASSERT_TRUE(SaveNoteBody(files, Dir(), "1000_000042.dat", kNewBody, &error)) << error;
    EXPECT_EQ(Read("1000_000042.dat"), kNewBody);
    EXPECT_EQ(Files(), std::vector<std::string>{"1000_000042.dat"}) << "no scratch file is left";
}

TEST_F(NoteBodyTest, EveryFailingStepKeepsTheOldBodyAndLeavesNoScratchFile) {
    const struct {
        const char* name;
        FailingFiles::Step step;
    } cases[] = {
        {"directory cannot be made", FailingFiles::kDirectory},
        {"scratch file cannot be created (read-only folder)", FailingFiles::kCreate},
        {"disk full half way through", FailingFiles::kDiskFull},
        {"replacement refused", FailingFiles::kReplace},
    };
    for (const auto& c : cases) {
        WriteOld("7_000007.dat");
        FailingFiles files(c.step);
        std::string error;
        EXPECT_FALSE(SaveNoteBody(files, Dir(), "7_000007.dat", kNewBody, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(Read("7_000007.dat"), kOldBody) << c.name;
        EXPECT_EQ(Files(), std::vector<std::string>{"7_000007.dat"}) << c.name;
    }
}

#ifndef _WIN32
TEST_F(NoteBodyTest, AReadOnlyFolderRefusesTheSaveAndKeepsTheOldBody) {
    WriteOld("8_000008.dat");
    fs::permissions(NoteBodyDirectory(Dir()), fs::perms::owner_read | fs::perms::owner_exec);
    const bool bound = ::access(NoteBodyDirectory(Dir()).c_str(), W_OK) != 0;
    StdNoteFileSystem files;
    std::string error;
    const bool saved = SaveNoteBody(files, Dir(), "8_000008.dat", kNewBody, &error);
    fs::permissions(NoteBodyDirectory(Dir()), fs::perms::owner_all);
    // The superuser writes into any folder: the failure table above stands in for it there.
    if (!bound) GTEST_SKIP() << "folder permissions do not bind this user";
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read("8_000008.dat"), kOldBody);
    EXPECT_EQ(Files(), std::vector<std::string>{"8_000008.dat"});
}
#endif

TEST_F(NoteBodyTest, ANameThatIsNoPlainFileNameIsRefused) {
    StdNoteFileSystem files;
    for (const char* name : {"", "..", "../RiloCalendar.dll", "a/b.dat", "a\\b.dat"}) {
        std::string error;
        EXPECT_FALSE(SaveNoteBody(files, Dir(), name, kNewBody, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    EXPECT_FALSE(fs::exists(NoteBodyDirectory(Dir()))) << "nothing was written";
}

TEST(WholeRtf, OnlyACompleteDocumentPasses) {
    const struct {
        const char* name;
        std::string text;
        bool whole;
    } cases[] = {
        {"plain document", "{\\rtf1 text}", true},
        {"nested groups and a line end", "{\\rtf1{\\fonttbl{\\f0 a;}}\\par x}\r\n", true},
        {"trailing zero byte", std::string("{\\rtf1 x}\0", 10), true},
        {"escaped braces are text", "{\\rtf1 \\{ \\} \\\\}", true},
        {"empty", "", false},
        {"cut in the middle", "{\\rtf1{\\fonttbl{\\f0 a;}}\\par", false},
        {"cut inside a group", "{\\rtf1{\\colortbl;}", false},
        {"not RTF", "plain text}", false},
        {"text after the document", "{\\rtf1 x} more", false},
        {"two documents", "{\\rtf1 x}{\\rtf1 y}", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWholeRtf(c.text), c.whole) << c.name;
}

}  // namespace
}  // namespace rilo
