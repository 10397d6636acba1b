// Sticky notes as the user meets them: real note windows with a real rich edit body, saved
// into a real database file and body files of a scratch program directory.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "notes/NoteBody.h"
#include "notes/NoteDialog_win.h"
#include "notes/NoteFiles_win.h"
#include "notes/Notes.h"
#include "resources/resource.h"
#include "store/Database.h"
#include "tests/support/ModalDriver_win.h"
#include "tests/support/RecordingPrompts_win.h"
#include "tests/support/TestFiles.h"
#include "ui/Dpi_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {
namespace fs = std::filesystem;

using test::Click;
using test::ModalDriver;

const std::wstring kChinese = L"\u4eca\u5929\u5f00\u4f1a";  // 今天开会

// The recorded prompts, with fonts to choose as well.
class NotePrompts : public test::ScopedPrompts {
public:
    std::deque<LOGFONTW> fonts;
    bool ChooseTextFont(HWND, LOGFONTW* font, COLORREF*) override {
        if (fonts.empty()) return false;
        *font = fonts.front();
        fonts.pop_front();
        return true;
    }
};

// The system's files with the replacement step refused, as a locked or full disk does.
class RefusingFiles : public WindowsNoteFileSystem {
public:
    bool Replace(const fs::path&, const fs::path&, std::string* error) override {
        *error = "磁盘已满";
        return false;
    }
};

std::wstring Text(HWND window) {
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    return text;
}

std::string Tooltip(HWND note, int id) {
    HWND tip = nullptr;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        wchar_t cls[64] = L"";
        GetClassNameW(w, cls, 64);
        if (GetWindow(w, GW_OWNER) == note && lstrcmpW(cls, TOOLTIPS_CLASSW) == 0) tip = w;
    }
    if (!tip) return "<no tooltip>";
    wchar_t text[128] = L"";
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = note;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(note, id));
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    return Gbk(text);
}

void Type(HWND body, const std::wstring& text) {
    for (wchar_t c : text) SendMessageW(body, WM_CHAR, c, 1);
}

void SelectAll(HWND body) {
    CHARRANGE all{0, -1};
    SendMessageW(body, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
}

RECT Place(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

std::string PlaceText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

BOOL CALLBACK DestroyNote(HWND window, LPARAM) {
    if (dynamic_cast<CNoteDialog*>(CDialog::FromHandle(window))) DestroyWindow(window);
    return TRUE;
}

class NoteWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadLibraryW(L"riched20.dll");  // as the program does at start
        FreeNotes();
        directory_ = fs::u8path(db_.dir().path()).wstring() + L"\\";
    }
    void TearDown() override {
        // Every note window of the test goes unsaved.
        EnumThreadWindows(GetCurrentThreadId(), DestroyNote, 0);
        FreeNotes();
    }

    NoteWindowEnvironment Env(NoteFileSystem* files = nullptr) const { return {directory_, files}; }
    HWND Open(std::int32_t id, NoteFileSystem* files = nullptr) {
        CNoteDialog* note = CNoteDialog::Open(id, Env(files));
        EXPECT_NE(note, nullptr);
        note_ = note ? note->Hwnd() : nullptr;
        return note_;
    }
    CNoteDialog* Note() const { return dynamic_cast<CNoteDialog*>(CDialog::FromHandle(note_)); }
    HWND Body() const { return GetDlgItem(note_, IDC_NOTE_BODY); }
    std::wstring BodyText() { return Text(Body()); }

    // A saved note of the table, loaded as at start.
    std::int32_t StoredNote(const std::string& title, RECT place, int fullSize, const std::string& body,
                            const std::string& file = "100_000001.dat") {
        EXPECT_EQ(ExecuteStatement("INSERT INTO memo(m_title,m_extend,m_backcolor,m_time,m_titlecolor,m_rtf,m_left,"
                                   "m_width,m_top,m_height) VALUES(?,?,?,?,?,?,?,?,?,?)",
                                   {title, fullSize, 0xFFFFFF, 1000, 0xE6E6E6, file, place.left,
                                    place.right - place.left, place.top, place.bottom - place.top}),
                  1);
        const auto id = static_cast<std::int32_t>(MainDatabase().LastInsertRowId());
        if (!body.empty()) {
            fs::create_directories(MemoDir());
            db_.dir().Write("memo/" + file, body);
        }
        LoadNotes();
        return id;
    }
    fs::path MemoDir() { return NoteBodyDirectory(fs::path(directory_)); }
    std::string BodyFile(const std::string& name) { return db_.dir().Read("memo/" + name); }
    int Rows() const {
        SqlTable t;
        return QueryTable("SELECT count(*) FROM memo", {}, &t) ? t.Int(0, 0) : -1;
    }
    std::string StoredPlace(std::int32_t id) const {
        SqlTable t;
        if (!QueryTable("SELECT m_left,m_top,m_width,m_height,m_extend FROM memo WHERE m_id = ?", {id}, &t) ||
            t.rows() != 1) {
            return "<no row>";
        }
        return t.Text(0, 0) + "," + t.Text(0, 1) + "," + t.Text(0, 2) + "x" + t.Text(0, 3) + " extend " +
               t.Text(0, 4);
    }

    test::MainDatabaseFixture db_;
    NotePrompts prompts_;
    std::wstring directory_;
    HWND note_ = nullptr;
};

const char kBoldBody[] =
    "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "\\f0\\fs18 plain \\b\\cf1 bold red\\b0\\cf0\\par}";

// The stored place keeps its units at any scale: the corner in screen pixels, the size in
// 96-DPI units, so the note opens where it was and as large to the eye.
TEST_F(NoteWindowTest, DpiKeepsTheStoredCornerInPixelsAndTheSizeIn96DpiUnits) {
    const std::int32_t id = StoredNote("位置", RECT{100, 120, 400, 340}, 1, kBoldBody);
    HWND note = Open(id);
    ASSERT_NE(note, nullptr);
    const UINT start = WindowDpi(note);
    EXPECT_EQ(PlaceText(Place(note)),
              PlaceText(RECT{100, 120, 100 + Scale(300, start), 120 + Scale(220, start)}));
    for (UINT dpi : {144u, 192u, 96u}) {
        SCOPED_TRACE(dpi);
        RECT suggested{100, 120, 100 + Scale(300, dpi), 120 + Scale(220, dpi)};
        SendMessageW(note, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(PlaceText(Place(note)), PlaceText(suggested));
        EXPECT_EQ(StoredPlace(id), "100,120,300x220 extend 1");
        // The title strip drags and the corner grip sizes at their scaled places.
        const RECT r = Place(note);
        EXPECT_EQ(SendMessageW(note, WM_NCHITTEST, 0, MAKELPARAM(r.left + Scale(40, dpi), r.top + Scale(20, dpi))),
                  HTCAPTION);
        EXPECT_EQ(SendMessageW(note, WM_NCHITTEST, 0, MAKELPARAM(r.right - Scale(4, dpi), r.bottom - Scale(4, dpi))),
                  HTBOTTOMRIGHT);
        RECT button{};
        GetWindowRect(GetDlgItem(note, IDC_NOTE_HIDE), &button);
        EXPECT_EQ(button.right - button.left, Scale(20, dpi));
        // The body's text keeps its size to the eye: zoomed by the new DPI over the screen's.
        int numerator = -1, denominator = -1;
        SendMessageW(GetDlgItem(note, IDC_NOTE_BODY), EM_GETZOOM, reinterpret_cast<WPARAM>(&numerator),
                     reinterpret_cast<LPARAM>(&denominator));
        if (dpi == ScreenDpi()) {
            EXPECT_EQ(numerator, 0);
        } else {
            EXPECT_EQ(MulDiv(100, numerator, denominator), MulDiv(100, static_cast<int>(dpi), ScreenDpi()));
        }
    }
}

TEST_F(NoteWindowTest, ANewNoteIsTypedFormattedSavedAndOpensAgainAsItWas) {
    HWND note = Open(kNewNoteId);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(Gbk(Text(note)), "新便签");
    EXPECT_TRUE(Note()->Editing());
    EXPECT_EQ(Tooltip(note, IDC_NOTE_EDITSAVE), "保存便签");
    EXPECT_TRUE(GetWindowLongPtrW(note, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongPtrW(note, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongPtrW(note, GWL_STYLE) & WS_CAPTION);

    Type(Body(), kChinese);
    SelectAll(Body());
    LOGFONTW bold{};
    bold.lfHeight = -16;
    bold.lfWeight = FW_BOLD;
    bold.lfCharSet = ANSI_CHARSET;  // as the chooser gives it with its Western script
    lstrcpyW(bold.lfFaceName, L"\u5b8b\u4f53");  // 宋体
    prompts_.fonts.push_back(bold);
    SendMessageW(note, WM_COMMAND, ID_NOTE_FONT, 0);
    prompts_.colours.push_back(RGB(200, 0, 0));
    SendMessageW(note, WM_COMMAND, ID_NOTE_TEXTCOLOR, 0);
    EXPECT_EQ(prompts_.colourChoosers, 1);
    SetWindowPos(note, nullptr, 120, 140, 320, 260, SWP_NOZORDER);
    Click(note, IDC_NOTE_EDITSAVE);

    EXPECT_TRUE(prompts_.asked.empty()) << prompts_.asked.front().text;
    EXPECT_FALSE(Note()->Editing());
    EXPECT_EQ(Tooltip(note, IDC_NOTE_EDITSAVE), "编辑便签");
    EXPECT_NE(SendMessageW(Body(), EM_GETOPTIONS, 0, 0) & ECO_READONLY, 0);
    NoteRecord* record = Note()->Record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(FindNote(record->id), record);
    EXPECT_EQ(record->window, Note());
    const std::int32_t id = record->id;
    const std::string file = record->bodyFile;
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(StoredPlace(id), "120,140,320x260 extend 1");
    const std::string rtf = BodyFile(file);
    EXPECT_TRUE(IsWholeRtf(rtf)) << rtf;
    EXPECT_NE(rtf.find("\\b"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\red200\\green0\\blue0"), std::string::npos) << rtf;
    EXPECT_FALSE(fs::exists(NoteBodyScratchPath(MemoDir() / file)));

    // Hidden, then opened again from the collection as after a restart.
    Click(note, IDC_NOTE_HIDE);
    EXPECT_FALSE(IsWindow(note));
    LoadNotes();
    ASSERT_NE(FindNote(id), nullptr);
    EXPECT_EQ(FindNote(id)->window, nullptr);
    note = Open(id);
    EXPECT_EQ(FindNote(id)->window, Note());
    EXPECT_FALSE(Note()->Editing());
    EXPECT_EQ(BodyText(), kChinese);
    EXPECT_EQ(PlaceText(Place(note)), "120,140,320x260");
    CHARRANGE first{0, 1};
    SendMessageW(Body(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&first));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    SendMessageW(Body(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_TRUE(format.dwEffects & CFE_BOLD);
    // Read back in the Chinese script, the body is drawn in a face that has its characters.
    // (Wine's reader does not give a Chinese face name back, whatever the script.)
    EXPECT_EQ(format.bCharSet, GB2312_CHARSET);
    EXPECT_EQ(format.crTextColor, RGB(200, 0, 0));
    EXPECT_FALSE(format.dwEffects & CFE_AUTOCOLOR);
}

TEST_F(NoteWindowTest, AFailedSaveKeepsTheOldBodyAndTheNoteInEditing) {
    const std::int32_t id = StoredNote("旧的", {50, 60, 350, 310}, 1, kBoldBody);
    RefusingFiles refusing;
    HWND note = Open(id, &refusing);
    Click(note, IDC_NOTE_EDITSAVE);
    Type(Body(), L"new words ");
    Click(note, IDC_NOTE_EDITSAVE);
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, "便签没有保存: 磁盘已满");
    EXPECT_EQ(prompts_.asked[0].title, "错误提示");
    EXPECT_TRUE(Note()->Editing());
    EXPECT_EQ(BodyFile("100_000001.dat"), kBoldBody);
    EXPECT_EQ(std::distance(fs::directory_iterator(MemoDir()), fs::directory_iterator()), 1);
    // Hiding tries again, fails the same way and keeps the window with what was typed.
    Click(note, IDC_NOTE_HIDE);
    EXPECT_TRUE(IsWindow(note));
    EXPECT_EQ(prompts_.asked.size(), 2u);
    EXPECT_EQ(BodyText().substr(0, 10), L"new words ");
}

TEST_F(NoteWindowTest, AFailedInsertIsToldAndLeavesNeitherRowNorFile) {
    HWND note = Open(kNewNoteId);
    Type(Body(), L"draft");
    ASSERT_EQ(ExecuteStatement("ALTER TABLE memo RENAME TO memo_gone"), 1);
    Click(note, IDC_NOTE_EDITSAVE);
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, "便签没有保存: 数据库无法写入");
    EXPECT_TRUE(Note()->Editing());
    EXPECT_EQ(Note()->Record(), nullptr);
    EXPECT_TRUE(fs::is_empty(MemoDir()));
    // Once the table is back, the same note saves.
    ASSERT_EQ(ExecuteStatement("ALTER TABLE memo_gone RENAME TO memo"), 1);
    Click(note, IDC_NOTE_EDITSAVE);
    EXPECT_EQ(prompts_.asked.size(), 1u);
    ASSERT_NE(Note()->Record(), nullptr);
    EXPECT_EQ(Rows(), 1);
}

TEST_F(NoteWindowTest, HidingTheTrayToggleAndClosingAllSaveWhatWasTyped) {
    const std::int32_t id = StoredNote("存", {50, 60, 350, 310}, 1, kBoldBody);
    // The tray's toggle on a note being edited.
    HWND note = Open(id);
    Click(note, IDC_NOTE_EDITSAVE);
    Type(Body(), L"A");
    ToggleNoteWindow(id, Env());
    EXPECT_FALSE(IsWindow(note));
    EXPECT_EQ(FindNote(id)->window, nullptr);
    EXPECT_NE(BodyFile("100_000001.dat").find("Aplain"), std::string::npos);
    // The toggle opens it again; closing all (as quitting does) saves it too.
    ToggleNoteWindow(id, Env());
    ASSERT_NE(FindNote(id)->window, nullptr);
    note_ = static_cast<CNoteDialog*>(FindNote(id)->window)->Hwnd();
    Click(note_, IDC_NOTE_EDITSAVE);
    Type(Body(), L"B");
    // A new note with nothing typed goes without a row.
    CNoteDialog* empty = CNoteDialog::Open(kNewNoteId, Env());
    ASSERT_NE(empty, nullptr);
    HWND emptyWindow = empty->Hwnd();
    EXPECT_TRUE(CloseNoteWindows());
    EXPECT_FALSE(IsWindow(note_));
    EXPECT_FALSE(IsWindow(emptyWindow));
    EXPECT_NE(BodyFile("100_000001.dat").find("BAplain"), std::string::npos);
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(prompts_.asked.empty());
}

TEST_F(NoteWindowTest, DeleteAsksAndRemovesRowFileAndWindowOnlyWhenTheRowWent) {
    const std::int32_t id = StoredNote("删", {50, 60, 350, 310}, 1, kBoldBody);
    HWND note = Open(id);
    prompts_.answer = IDNO;
    Click(note, IDC_NOTE_DELETE);
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, "你确定要删除该记录?");
    EXPECT_EQ(prompts_.asked[0].title, "操作提示");
    EXPECT_TRUE(IsWindow(note));

    prompts_.answer = IDYES;
    ASSERT_EQ(ExecuteStatement("ALTER TABLE memo RENAME TO memo_gone"), 1);
    Click(note, IDC_NOTE_DELETE);
    EXPECT_TRUE(IsWindow(note)) << "the row is still there";
    EXPECT_EQ(prompts_.asked.back().text, "便签删除失败: 数据库无法写入");
    ASSERT_NE(FindNote(id), nullptr);
    EXPECT_EQ(FindNote(id)->window, Note());

    ASSERT_EQ(ExecuteStatement("ALTER TABLE memo_gone RENAME TO memo"), 1);
    Click(note, IDC_NOTE_DELETE);
    EXPECT_FALSE(IsWindow(note));
    EXPECT_EQ(FindNote(id), nullptr);
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(fs::exists(MemoDir() / "100_000001.dat"));

    // A note never saved goes without a question.
    const std::size_t asked = prompts_.asked.size();
    note = Open(kNewNoteId);
    Type(Body(), L"x");
    Click(note, IDC_NOTE_DELETE);
    EXPECT_FALSE(IsWindow(note));
    EXPECT_EQ(prompts_.asked.size(), asked);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(NoteWindowTest, RollingUpAndMovingKeepTheStoredFullSize) {
    const std::int32_t id = StoredNote("卷", {100, 100, 420, 360}, 1, "");
    HWND note = Open(id);
    EXPECT_EQ(PlaceText(Place(note)), "100,100,320x260");
    Click(note, IDC_NOTE_ROLL);
    EXPECT_FALSE(Note()->FullSize());
    EXPECT_EQ(PlaceText(Place(note)), "100,100,250x50");
    EXPECT_EQ(StoredPlace(id), "100,100,320x260 extend 0");
    SetWindowPos(note, nullptr, 400, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(StoredPlace(id), "400,30,320x260 extend 0");
    // Opened rolled up after a restart, then unrolled where it is now.
    DestroyWindow(note);
    LoadNotes();
    note = Open(id);
    EXPECT_EQ(PlaceText(Place(note)), "400,30,250x50");
    EXPECT_EQ(SendMessageW(note, WM_NCHITTEST, 0, MAKELPARAM(400 + 248, 30 + 48)), HTCLIENT)
        << "a rolled-up note has no corner to drag";
    Click(note, IDC_NOTE_ROLL);
    EXPECT_TRUE(Note()->FullSize());
    EXPECT_EQ(PlaceText(Place(note)), "400,30,320x260");
    EXPECT_EQ(StoredPlace(id), "400,30,320x260 extend 1");

    // The window's own answers: the strip drags, the corner sizes, never below 250 x 50.
    const struct {
        int x, y;
        LRESULT hit;
    } hits[] = {{400 + 10, 30 + 10, HTCAPTION}, {400 + 317, 30 + 257, HTBOTTOMRIGHT}, {400 + 10, 30 + 100, HTCLIENT}};
    for (const auto& h : hits) {
        EXPECT_EQ(SendMessageW(note, WM_NCHITTEST, 0, MAKELPARAM(h.x, h.y)), h.hit) << h.x << "," << h.y;
    }
    MINMAXINFO limits{};
    SendMessageW(note, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 250);
    EXPECT_EQ(limits.ptMinTrackSize.y, 50);
}

TEST_F(NoteWindowTest, APlaceOffEveryMonitorComesBackOntoTheScreen) {
    const std::int32_t id = StoredNote("远", {6000, 5000, 6300, 5250}, 1, "");
    HWND note = Open(id);
    RECT r = Place(note);
    EXPECT_NE(MonitorFromRect(&r, MONITOR_DEFAULTTONULL), nullptr) << PlaceText(r);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(StoredPlace(id), std::to_string(r.left) + "," + std::to_string(r.top) + ",300x250 extend 1");
}

TEST_F(NoteWindowTest, AnEmptyOrDamagedBodyNameGetsANewFileInTheMemoDirectory) {
    for (const char* name : {"", "..\\RiloCalendar.dll"}) {
        const std::int32_t id = StoredNote(std::string("名") + name, {50, 60, 350, 310}, 1, "", name);
        HWND note = Open(id);
        EXPECT_EQ(BodyText(), L"") << name;
        Click(note, IDC_NOTE_EDITSAVE);
        Type(Body(), L"kept");
        Click(note, IDC_NOTE_EDITSAVE);
        EXPECT_TRUE(prompts_.asked.empty()) << name;
        const std::string file = FindNote(id)->bodyFile;
        EXPECT_NE(file, name);
        EXPECT_NE(BodyFile(file).find("kept"), std::string::npos) << name;
        DestroyWindow(note);
    }
    EXPECT_TRUE(fs::exists(fs::path(directory_) / "RiloCalendar.dll"));
}

TEST_F(NoteWindowTest, ABodyThatDoesNotLoadWholeIsToldKeptAndEditsGoToANewFile) {
    const std::string cutShort(kBoldBody, sizeof kBoldBody / 2);  // as an older release left one
    const struct {
        const char* what;
        std::string body;
        bool lockedOpen;  // held by another program that shares nothing, as a backup tool does
    } cases[] = {{"cut short", cutShort, false}, {"held open", kBoldBody, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts_.asked.clear();
        const std::int32_t id = StoredNote("坏", {50, 60, 350, 310}, 1, c.body);
        const std::string old = FindNote(id)->bodyFile;
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (c.lockedOpen) {
            lock = CreateFileW((MemoDir() / old).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        }
        HWND note = Open(id);
        EXPECT_EQ(prompts_.asked.size(), 1u);
        const std::string told = prompts_.asked.empty() ? "<nothing told>" : prompts_.asked[0].text;
        EXPECT_EQ(told.rfind("便签内容无法读取: ", 0), 0u) << told;
        EXPECT_FALSE(Note()->Editing());
        EXPECT_NE(SendMessageW(Body(), EM_GETOPTIONS, 0, 0) & ECO_READONLY, 0);
        Click(note, IDC_NOTE_EDITSAVE);
        Type(Body(), L"typed");
        Click(note, IDC_NOTE_EDITSAVE);
        EXPECT_LE(prompts_.asked.size(), 1u) << prompts_.asked.back().text;
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        EXPECT_EQ(BodyFile(old), c.body);
        const std::string now = FindNote(id)->bodyFile;
        EXPECT_NE(now, old);
        SqlTable t;
        ASSERT_TRUE(QueryTable("SELECT m_rtf FROM memo WHERE m_id = ?", {id}, &t));
        EXPECT_EQ(t.Text(0, 0), now);
        EXPECT_NE(BodyFile(now).find("typed"), std::string::npos);
        // From then on the new file is the note's own and is saved over as usual.
        Click(note, IDC_NOTE_EDITSAVE);
        Type(Body(), L"more");
        Click(note, IDC_NOTE_EDITSAVE);
        EXPECT_EQ(FindNote(id)->bodyFile, now);
        EXPECT_NE(BodyFile(now).find("more"), std::string::npos);
        DestroyWindow(note);
    }
}

TEST_F(NoteWindowTest, TheBodyAnswersTheRightButtonAndTab) {
    const std::int32_t id = StoredNote("看", {50, 60, 350, 310}, 1, kBoldBody);
    HWND note = Open(id);
    SendMessageW(Body(), WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, "你只有点击右下角的按钮使其变成编辑状态才能对便签进行修改");
    EXPECT_EQ(prompts_.asked[0].title, "操作提示");
    EXPECT_EQ(prompts_.asked[0].flags & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
    // Viewing: Tab changes nothing. Editing: it goes in where the selection starts.
    SendMessageW(Body(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(BodyText().find(L'\t'), std::wstring::npos);
    Click(note, IDC_NOTE_EDITSAVE);
    CHARRANGE word{6, 10};  // "bold" selected
    SendMessageW(Body(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&word));
    SendMessageW(Body(), WM_KEYDOWN, VK_TAB, 0);
    SendMessageW(Body(), WM_CHAR, L'\t', 0);  // the key's character comes after; one tab only
    EXPECT_EQ(BodyText().substr(0, 15), L"plain \tbold red");
}

TEST_F(NoteWindowTest, TheTitleDialogRefusesWhatDoesNotFitAndCancelChangesNothing) {
    HWND note = Open(kNewNoteId);
    std::string sixtyFour;
    for (int i = 0; i < 64; ++i) sixtyFour += "字";
    const struct {
        const char* name;
        std::string typed;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"one letter", "a", "便签标题输入不正确"},
        {"64 Chinese characters are 128 bytes", sixtyFour, "便签标题太长, 最多127个字节 (63个汉字)"},
        {"one Chinese character", "会", nullptr},
    };
    for (const auto& c : cases) {
        prompts_.asked.clear();
        bool stayed = false;
        ModalDriver driver(Wide("修改便签标题"), [&](HWND dialog) {
            EXPECT_EQ(GetParent(dialog), note) << c.name;
            EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) << c.name;
            SetDlgItemTextW(dialog, IDC_NOTETITLE_TEXT, Wide(c.typed).c_str());
            Click(dialog, IDC_NOTETITLE_OK);
            stayed = IsWindowVisible(dialog) != FALSE;
            if (stayed) Click(dialog, IDC_NOTETITLE_CANCEL);
        });
        SendMessageW(note, WM_COMMAND, ID_NOTE_TITLE, 0);
        ASSERT_TRUE(driver.Ran()) << c.name;
        EXPECT_EQ(stayed, c.message != nullptr) << c.name;
        if (c.message) {
            ASSERT_EQ(prompts_.asked.size(), 1u) << c.name;
            EXPECT_EQ(prompts_.asked[0].text, c.message) << c.name;
            EXPECT_EQ(prompts_.asked[0].title, "rilo_wintests") << c.name;
            EXPECT_EQ(Note()->Title(), "新便签") << c.name;
        } else {
            EXPECT_TRUE(prompts_.asked.empty()) << c.name;
            EXPECT_EQ(Note()->Title(), c.typed) << c.name;
            EXPECT_EQ(Gbk(Text(note)), c.typed) << c.name;
        }
    }
    // The title goes into the row at the save.
    Type(Body(), L"x");
    Click(note, IDC_NOTE_EDITSAVE);
    ASSERT_NE(Note()->Record(), nullptr);
    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT m_title FROM memo", {}, &t));
    EXPECT_EQ(t.Text(0, 0), "会");
}

TEST_F(NoteWindowTest, TheColoursDialogHandsBothColoursBackOnlyOnOk) {
    HWND note = Open(kNewNoteId);
    for (int button : {IDC_NOTECOLORS_CANCEL, IDC_NOTECOLORS_OK}) {
        prompts_.colours = {RGB(10, 20, 30), RGB(200, 210, 220)};
        ModalDriver driver(Wide("便签操作"), [&](HWND dialog) {
            Click(dialog, IDC_NOTECOLORS_FRAME);
            Click(dialog, IDC_NOTECOLORS_BACK);
            Click(dialog, button);
        });
        SendMessageW(note, WM_COMMAND, ID_NOTE_APPEARANCE, 0);
        ASSERT_TRUE(driver.Ran());
        if (button == IDC_NOTECOLORS_CANCEL) {
            EXPECT_EQ(Note()->FrameColour(), RGB(230, 230, 230));
            EXPECT_EQ(Note()->BackColour(), RGB(255, 255, 255));
        }
    }
    EXPECT_EQ(Note()->FrameColour(), RGB(10, 20, 30));
    EXPECT_EQ(Note()->BackColour(), RGB(200, 210, 220));
    // The frame is painted in it: the column between the grey edge and the body.
    RedrawWindow(note, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(note);
    EXPECT_EQ(GetPixel(dc, 0, 40), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(dc, 1, 40), RGB(10, 20, 30));
    ReleaseDC(note, dc);
    Type(Body(), L"x");
    Click(note, IDC_NOTE_EDITSAVE);
    SqlTable t;
    ASSERT_TRUE(QueryTable("SELECT m_titlecolor, m_backcolor FROM memo", {}, &t));
    EXPECT_EQ(t.Int(0, 0), static_cast<int>(RGB(10, 20, 30)));
    EXPECT_EQ(t.Int(0, 1), static_cast<int>(RGB(200, 210, 220)));
}

}  // namespace
}  // namespace rilo
