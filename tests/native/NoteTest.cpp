#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "notes/Notes.h"
#include "store/Database.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {
namespace fs = std::filesystem;

const char kMemoColumns[] =
    "SELECT m_id,m_time,m_title,m_extend,m_backcolor,m_titlecolor,m_rtf,m_left,m_top,m_width,m_height "
    "FROM memo";

NoteRecord Note(const std::string& title) {
    NoteRecord n;
    n.title = title;
    n.fullSize = 1;
    n.frameColour = 0xE6E6E6;
    n.backgroundColour = 0xFFFFFF;
    n.created = 1000;
    n.left = 100;
    n.top = 200;
    n.right = 400;
    n.bottom = 450;
    n.bodyFile = "1000_000042.dat";
    return n;
}

class NoteTest : public ::testing::Test {
protected:
    void SetUp() override { FreeNotes(); }
    void TearDown() override { FreeNotes(); }

    // Adds a note and returns it as the collection holds it.
    NoteRecord* Add(const NoteRecord& n) {
        auto record = std::make_unique<NoteRecord>(n);
        NoteRecord* added = AddNote(record);
        EXPECT_NE(added, nullptr) << n.title;
        EXPECT_EQ(record, nullptr) << "the collection takes the record";
        return added;
    }

    fs::path ProgramDir() const { return fs::u8path(db_.path()).parent_path(); }

    fs::path WriteBody(const std::string& name) {
        fs::create_directories(NoteBodyDirectory(ProgramDir()));
        const fs::path body = NoteBodyDirectory(ProgramDir()) / fs::u8path(name);
        db_.dir().Write((fs::u8path("memo") / fs::u8path(name)).u8string(), "{\\rtf1 body}");
        EXPECT_TRUE(fs::exists(body));
        return body;
    }

    test::MainDatabaseFixture db_;
};

TEST_F(NoteTest, AddWritesEveryColumnAndLoadReadsTheRecordBack) {
    NoteRecord n = Note("It's 100% 便签");
    n.frameColour = 0x80FF0011;  // the high bit survives as a signed column value
    n.created = 4102444800;      // 2100-01-01: past 2038
    n.fullSize = 0;
    int window = 0;
    n.window = &window;
    NoteRecord* added = Add(n);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->id, static_cast<std::int32_t>(MainDatabase().LastInsertRowId()));
    EXPECT_EQ(FindNote(added->id), added);
    const std::int32_t id = added->id;

    SqlTable t;
    ASSERT_TRUE(QueryTable(kMemoColumns, {}, &t));
    ASSERT_EQ(t.rows(), 1);
    EXPECT_EQ(t.Int(0, 0), id);
    EXPECT_EQ(t.Int64(0, 1), 4102444800LL);
    EXPECT_EQ(t.Text(0, 2), "It's 100% 便签");
    EXPECT_EQ(t.Int(0, 3), 0);
    EXPECT_EQ(t.Int(0, 4), 0xFFFFFF);
    EXPECT_EQ(t.Int(0, 5), static_cast<int>(0x80FF0011u - 0x100000000LL));
    EXPECT_EQ(t.Text(0, 6), "1000_000042.dat");
    const int place[] = {100, 200, 300, 250};  // left, top, width, height
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t.Int(0, 7 + c), place[c]) << "column " << 7 + c;

    ASSERT_EQ(LoadNotes(), 1);
    const NoteRecord* loaded = FindNote(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->title, n.title);
    EXPECT_EQ(loaded->bodyFile, n.bodyFile);
    EXPECT_EQ(loaded->frameColour, 0x80FF0011u);
    EXPECT_EQ(loaded->backgroundColour, 0xFFFFFFu);
    EXPECT_EQ(loaded->created, 4102444800LL);
    EXPECT_EQ(loaded->fullSize, 0);
    EXPECT_EQ(loaded->window, nullptr);
    EXPECT_EQ(std::vector<int>({loaded->left, loaded->top, loaded->right, loaded->bottom}),
              std::vector<int>({100, 200, 400, 450}));
}

TEST_F(NoteTest, UpdateRewritesTheRowButNeverTheCreationTime) {
    NoteRecord* n = Add(Note("旧标题"));
    ASSERT_NE(n, nullptr);
    Add(Note("另一个"));  // its row must stay as it is
    n->title = "新 'quoted' %_ 标题";
    n->bodyFile = "2000_000001.dat";
    n->frameColour = 0x0000FF;
    n->backgroundColour = 0x00FF00;
    n->fullSize = 0;
    n->left = -20;
    n->top = 5;
    n->right = 230;
    n->bottom = 55;
    n->created = 99;
    EXPECT_EQ(UpdateNote(*n), 1);
    const std::int32_t id = n->id;

    ASSERT_EQ(LoadNotes(), 1);
    ASSERT_EQ(Notes().Count(), 2u);
    const NoteRecord* r = FindNote(id);
    EXPECT_EQ(r->title, "新 'quoted' %_ 标题");
    EXPECT_EQ(r->bodyFile, "2000_000001.dat");
    EXPECT_EQ(r->frameColour, 0x0000FFu);
    EXPECT_EQ(r->backgroundColour, 0x00FF00u);
    EXPECT_EQ(r->fullSize, 0);
    EXPECT_EQ(std::vector<int>({r->left, r->top, r->right, r->bottom}),
              std::vector<int>({-20, 5, 230, 55}));
    EXPECT_EQ(r->created, 1000);
    for (const auto& entry : Notes()) {
        if (entry.first != id) {
            EXPECT_EQ(entry.second->title, "另一个");
        }
    }
}

TEST_F(NoteTest, TextsKeepTheirLimitsWithoutSplittingACharacter) {
    std::string chinese;
    for (int i = 0; i < 70; ++i) chinese += "字";  // 140 bytes
    const std::string longName(300, 'n');
    ASSERT_EQ(ExecuteStatement("INSERT INTO memo (m_id, m_title, m_rtf) VALUES (1, ?, ?), (2, ?, ?)",
                               {chinese, longName, "a" + chinese, std::string("x\0y", 3)}),
              1);
    ASSERT_EQ(LoadNotes(), 1);
    EXPECT_EQ(FindNote(1)->title, chinese.substr(0, 126));
    EXPECT_EQ(FindNote(1)->bodyFile, longName.substr(0, 259));
    EXPECT_EQ(FindNote(2)->title, ("a" + chinese).substr(0, 127));
    EXPECT_EQ(FindNote(2)->bodyFile, "x");  // the field ends at a zero byte

    // What is written is cut the same way, so memory and row agree.
    NoteRecord n = Note("a" + chinese);
    n.bodyFile = longName;
    NoteRecord* added = Add(n);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->title.size(), 127u);
    EXPECT_EQ(added->bodyFile.size(), 259u);
    added->title = chinese;
    EXPECT_EQ(UpdateNote(*added), 1);
    EXPECT_EQ(added->title, chinese.substr(0, 126));
    const std::int32_t id = added->id;
    ASSERT_EQ(LoadNotes(), 1);
    EXPECT_EQ(FindNote(id)->title, chinese.substr(0, 126));
    EXPECT_EQ(FindNote(id)->bodyFile, longName.substr(0, 259));
}

TEST_F(NoteTest, NullColumnsReadAsZeroAndHugeSizesDoNotOverflow) {
    ASSERT_EQ(ExecuteStatement("INSERT INTO memo (m_id, m_time, m_title, m_extend, m_backcolor, "
                               "m_titlecolor, m_rtf, m_left, m_top, m_width, m_height) VALUES "
                               "(3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                               "(4, 1, 't', 1, 0, 0, '', 2147483000, -2147483000, 5000, -5000)"),
              1);
    ASSERT_EQ(LoadNotes(), 1);
    const NoteRecord* r = FindNote(3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->title, "");
    EXPECT_EQ(r->bodyFile, "");
    EXPECT_EQ(r->created, 0);
    EXPECT_EQ(r->fullSize + r->left + r->top + r->right + r->bottom, 0);
    EXPECT_EQ(r->frameColour + r->backgroundColour, 0u);
    EXPECT_EQ(FindNote(4)->right, INT32_MAX);
    EXPECT_EQ(FindNote(4)->bottom, INT32_MIN);
}

TEST_F(NoteTest, OlderLayoutWithDuplicateIdsKeepsTheFirstRow) {
    ASSERT_EQ(ExecuteStatement("DROP TABLE memo"), 1);
    ASSERT_EQ(ExecuteStatement("CREATE TABLE memo (m_id integer, m_time integer, m_title text, "
                               "m_extend integer, m_backcolor integer, m_titlecolor integer, m_rtf "
                               "text, m_left integer, m_top integer, m_width integer, m_height integer)"),
              1);
    ASSERT_EQ(ExecuteStatement("INSERT INTO memo (m_id, m_title) VALUES (5, '第一'), (5, '第二'), (6, 'x')"),
              1);
    ASSERT_EQ(LoadNotes(), 1);
    EXPECT_EQ(Notes().Count(), 2u);
    EXPECT_EQ(FindNote(5)->title, "第一");
}

TEST_F(NoteTest, DeleteRemovesRowRecordAndBodyFile) {
    NoteRecord* n = Add(Note("删"));
    ASSERT_NE(n, nullptr);
    const std::int32_t id = n->id;
    const fs::path body = WriteBody(n->bodyFile);
    const fs::path other = WriteBody("7_000007.dat");

    EXPECT_EQ(DeleteNote(id, ProgramDir()), 1);
    EXPECT_EQ(FindNote(id), nullptr);
    EXPECT_FALSE(fs::exists(body));
    EXPECT_TRUE(fs::exists(other));
    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT count(*) FROM memo", {}, &t));
    EXPECT_EQ(t.Int(0, 0), 0);

    // A row the collection does not hold is still deleted; a note without a body file too.
    ASSERT_EQ(ExecuteStatement("INSERT INTO memo (m_id, m_title, m_rtf) VALUES (40, 'x', ''), (41, 'y', '')"),
              1);
    EXPECT_EQ(DeleteNote(40, ProgramDir()), 1);
    ASSERT_EQ(LoadNotes(), 1);
    EXPECT_EQ(DeleteNote(41, ProgramDir()), 1);
    ASSERT_TRUE(QueryTable("SELECT count(*) FROM memo", {}, &t));
    EXPECT_EQ(t.Int(0, 0), 0);
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(NoteTest, ABodyFileNameThatLeavesTheDirectoryIsNeverDeleted) {
    const fs::path outside = ProgramDir() / "RiloCalendar.dll";
    ASSERT_TRUE(fs::exists(outside));
    for (const char* name : {"../RiloCalendar.dll", "..\\RiloCalendar.dll", "..", "C:RiloCalendar.dll"}) {
        EXPECT_TRUE(NoteBodyPath(ProgramDir(), name).empty()) << name;
    }
    ASSERT_EQ(ExecuteStatement("INSERT INTO memo (m_id, m_rtf) VALUES (8, '../RiloCalendar.dll')"), 1);
    ASSERT_EQ(LoadNotes(), 1);
    EXPECT_EQ(DeleteNote(8, ProgramDir()), 1);
    EXPECT_EQ(FindNote(8), nullptr);
    EXPECT_TRUE(fs::exists(outside));

    // A GBK trail byte 0x5C is part of a character, not a separator.
    const std::string gbkName = "\x95\x5C.dat";  // "昞.dat"
    EXPECT_EQ(NoteBodyPath(ProgramDir(), gbkName),
              NoteBodyDirectory(ProgramDir()) / fs::u8path("\xE6\x98\x9E.dat"));
}

TEST_F(NoteTest, DeviceNamesAndNamesWindowsWouldAlterAreNoBodyFiles) {
    struct Row {
        const char* name;
        bool plain;
    } rows[] = {
        {"1000_000042.dat", true}, {"console.dat", true}, {"com0.dat", true}, {"lpt10", true},
        {"x.y.dat", true},         {"COM1", false},       {"NUL", false},     {"aux.dat", false},
        {"con", false},            {"Prn.txt", false},    {"lpt9.dat", false}, {"com5.a.b", false},
        {"nul .dat", false},       {"CONIN$", false},     {"x.dat.", false},  {"x.dat ", false},
        {"...", false},            {".", false},          {"a?b.dat", false}, {"a*b", false},
        {"a\"b", false},          {"a|b", false},        {"a<b>", false},    {"a\tb", false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(IsPlainBodyName(r.name), r.plain) << r.name;
        EXPECT_EQ(NoteBodyPath(ProgramDir(), r.name).empty(), !r.plain) << r.name;
    }
}

TEST_F(NoteTest, ABodyFileTwoRowsNameGoesWithTheLastOfThem) {
    // An inherited database of the older layout: two notes share a body, and a second row of
    // one id, which no record holds, names it too.
    ASSERT_EQ(ExecuteStatement("DROP TABLE memo"), 1);
    ASSERT_EQ(ExecuteStatement("CREATE TABLE memo (m_id integer, m_time integer, m_title text, "
                               "m_extend integer, m_backcolor integer, m_titlecolor integer, m_rtf "
                               "text, m_left integer, m_top integer, m_width integer, m_height integer)"),
              1);
    ASSERT_EQ(ExecuteStatement("INSERT INTO memo (m_id, m_title, m_rtf) VALUES (1, 'a', 'shared.dat'), "
                               "(2, 'b', 'shared.dat'), (3, 'c', 'own.dat'), (3, 'd', 'shared.dat'), "
                               "(4, 'e', 'twice.dat'), (4, 'f', 'twice.dat')"),
              1);
    ASSERT_EQ(LoadNotes(), 1);
    const fs::path shared = WriteBody("shared.dat"), own = WriteBody("own.dat"), twice = WriteBody("twice.dat");
    EXPECT_EQ(DeleteNote(1, ProgramDir()), 1);
    EXPECT_TRUE(fs::exists(shared)) << "note 2 still shows it";
    EXPECT_EQ(DeleteNote(2, ProgramDir()), 1);
    EXPECT_TRUE(fs::exists(shared)) << "a row the collection does not hold still names it";
    EXPECT_EQ(DeleteNote(3, ProgramDir()), 1);  // both rows of id 3 go
    EXPECT_FALSE(fs::exists(own));
    EXPECT_FALSE(BodyFileShared("shared.dat"));
    EXPECT_EQ(DeleteNote(4, ProgramDir()), 1);
    EXPECT_FALSE(fs::exists(twice)) << "both rows that named it are gone";
}

TEST_F(NoteTest, WithoutTheTableEveryOperationFailsAndKeepsWhatItHad) {
    NoteRecord* kept = Add(Note("留"));
    ASSERT_NE(kept, nullptr);
    const std::int32_t id = kept->id;
    const fs::path body = WriteBody(kept->bodyFile);
    ASSERT_EQ(ExecuteStatement("DROP TABLE memo"), 1);

    auto fresh = std::make_unique<NoteRecord>(Note("新"));
    fresh->id = 77;
    EXPECT_EQ(AddNote(fresh), nullptr);
    ASSERT_NE(fresh, nullptr);  // the window keeps using its record
    EXPECT_EQ(fresh->id, 0);
    EXPECT_EQ(Notes().Count(), 1u);

    kept->title = "改";
    EXPECT_EQ(UpdateNote(*kept), 0);
    EXPECT_EQ(FindNote(id)->title, "改");
    EXPECT_EQ(DeleteNote(id, ProgramDir()), 0);
    EXPECT_NE(FindNote(id), nullptr);
    EXPECT_TRUE(fs::exists(body));  // the note would come back without its body otherwise

    EXPECT_EQ(LoadNotes(), 1);
    EXPECT_EQ(Notes().Count(), 0u);
}

TEST_F(NoteTest, AnAddedRowWhoseIdIsStillHeldLeavesBothRecordsUsable) {
    NoteRecord* first = Add(Note("旧"));
    ASSERT_NE(first, nullptr);
    const std::int32_t id = first->id;
    // Someone else deleted the last row; the database hands its id out again.
    ASSERT_EQ(ExecuteStatement("DELETE FROM memo"), 1);
    auto second = std::make_unique<NoteRecord>(Note("新"));
    NoteRecord* added = AddNote(second);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added, second.get());  // stays with its window
    EXPECT_EQ(added->id, id);
    EXPECT_EQ(FindNote(id), first);  // a window may still show it
    added->title = "新二";
    EXPECT_EQ(UpdateNote(*added), 1);
    ASSERT_EQ(LoadNotes(), 1);
    EXPECT_EQ(FindNote(id)->title, "新二");
}

TEST_F(NoteTest, UpdatingARowThatIsNotThereFails) {
    NoteRecord* n = Add(Note("在"));
    ASSERT_NE(n, nullptr);
    NoteRecord neverAdded = Note("未存");  // id 0: what a failed insert leaves
    EXPECT_EQ(UpdateNote(neverAdded), 0);
    ASSERT_EQ(ExecuteStatement("DELETE FROM memo"), 1);
    EXPECT_EQ(UpdateNote(*n), 0) << "the row was deleted";
}

TEST(NoteBodyFileName, TimeAndNumber) {
    EXPECT_EQ(NoteBodyFileName(1000, 42), "1000_000042.dat");
    EXPECT_EQ(NoteBodyFileName(1700000000, 32767), "1700000000_032767.dat");
    EXPECT_EQ(NoteBodyFileName(4102444800, 0), "4102444800_000000.dat");
}

// Sets the present time for one test.
struct ClockAt {
    explicit ClockAt(TimeValue t) : clock(t) { SetCurrentClock(&clock); }
    ~ClockAt() { SetCurrentClock(nullptr); }
    ManualClock clock;
};

TEST_F(NoteTest, NewBodyNamesUseTheClockAndSkipNamesInUse) {
    ClockAt at(1000);
    std::vector<int> numbers = {42, -1, 32768 + 5, 9};
    std::size_t next = 0;
    const NoteNumberSource source = [&] { return numbers[next++ % numbers.size()]; };

    EXPECT_EQ(NewNoteBodyFileName(ProgramDir(), source), "1000_000042.dat");
    // The first name belongs to a held note and the second to a file left in the directory.
    Add(Note("有"));  // body 1000_000042.dat
    WriteBody("1000_032767.dat");
    next = 0;
    EXPECT_EQ(NewNoteBodyFileName(ProgramDir(), source), "1000_000005.dat");

    // The default source stays in range.
    const std::string name = NewNoteBodyFileName(ProgramDir());
    ASSERT_EQ(name.size(), std::string("1000_000000.dat").size());
    EXPECT_EQ(name.substr(0, 5), "1000_");
    EXPECT_LE(std::stoi(name.substr(5, 6)), 32767);
}

}  // namespace
}  // namespace rilo
