// Reminders as the user meets them: made in the editor through the list, firing into the alarm
// window, acting on the computer through the recording system actions (never the real ones),
// changed and deleted in the list, and opened from the desktop calendar's links.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/SoundGate.h"
#include "calendar/LunarCalendar.h"
#include "reminders/AlarmWindow_win.h"
#include "reminders/ReminderEditor_win.h"
#include "reminders/ReminderList_win.h"
#include "reminders/Reminders.h"
#include "reminders/Scheduling.h"
#include "resources/resource.h"
#include "shell/MainDialog_win.h"
#include "store/Database.h"
#include "store/RecordsListener.h"
#include "tests/support/ModalDriver_win.h"
#include "tests/support/RecordingActions_win.h"
#include "tests/support/RecordingPrompts_win.h"
#include "tests/support/TestFiles.h"
#include "ui/ListHelpers_win.h"
#include "ui/WideText_win.h"
#include "widgets/DeskCalendar_win.h"

namespace rilo {
namespace {

using test::Click;
using test::IsChecked;
using test::ModalDriver;
using test::PumpUntil;

// Counts the reminder changes the store announces, as a calendar view hears them.
class ReminderChanges : public RecordsListener {
public:
    ReminderChanges() { AddRecordsListener(this); }
    ~ReminderChanges() override { RemoveRecordsListener(this); }
    void OnRecordsChanged(RecordKind kind) override { count += kind == RecordKind::Reminders; }
    int count = 0;
};

struct TitleSearch {
    std::wstring title;
    HWND found = nullptr;
};
BOOL CALLBACK MatchShown(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TitleSearch*>(data);
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    if (!IsWindowVisible(window) || search->title != text) return TRUE;
    search->found = window;
    return FALSE;
}
HWND Shown(const std::string& gbkTitle) {
    TitleSearch search{Wide(gbkTitle)};
    EnumThreadWindows(GetCurrentThreadId(), MatchShown, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The editor's page that holds the control.
HWND PageWith(HWND editor, int id) {
    for (HWND child = FindWindowExW(editor, nullptr, L"#32770", nullptr); child;
         child = FindWindowExW(editor, child, L"#32770", nullptr)) {
        if (GetDlgItem(child, id)) return child;
    }
    return nullptr;
}

// A choice in a drop-down list as the user makes it: the selection, then its notification.
void Choose(HWND dialog, int id, int index) {
    HWND box = GetDlgItem(dialog, id);
    SendMessageW(box, CB_SETCURSEL, index, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

void SetText(HWND dialog, int id, const std::string& gbk) { SetDlgItemTextW(dialog, id, Wide(gbk).c_str()); }
std::string Text(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return Gbk(text);
}

void SelectRow(HWND list, int index) {
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (index >= 0) ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

std::string Cell(HWND list, int row, int column) {
    wchar_t text[256] = {};
    ListView_GetItemText(list, row, column, text, 256);
    return Gbk(text);
}

// Captures where the sound chooser starts and what it offers, then answers as the recorder.
class ChooserPrompts : public test::ScopedPrompts {
public:
    bool ChooseOpenFile(HWND owner, const std::vector<FileFilter>& filters, std::wstring* path) override {
        startPaths.push_back(*path);
        offered.push_back(filters);
        return ScopedPrompts::ChooseOpenFile(owner, filters, path);
    }
    std::vector<std::wstring> startPaths;
    std::vector<std::vector<FileFilter>> offered;
};

class ReminderWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_TAB_CLASSES};
        InitCommonControlsEx(&init);
        FreeReminders();
        SetSystemActions(&actions_);
        SetReminderFiring(&firing_);
        sound_ = db_.dir().File("chime.wav");
        db_.dir().Write("chime.wav", "RIFF");
    }
    void TearDown() override {
        firing_.CloseAlarmWindow();
        main_.reset();
        SetReminderFiring(nullptr);
        SetSystemActions(nullptr);
        FreeReminders();
        SetAlarmSoundPlaying(false);
    }
    HWND MakeMain() {
        main_ = std::make_unique<CMainDialog>(nullptr, L"C:\\rilo\\", ShellAddresses{});
        HWND hwnd = main_->CreateModeless();
        main_->FinishStart();  // what the loop would do first
        prompts_.asked.clear();  // the test's folder has no clock skins
        return hwnd;
    }
    // A reminder due now (one second ago), shown in the alarm window unless it has an action.
    std::int32_t AddDue(const std::string& subject, int action = kActionNone, TimeValue ago = 1) {
        ReminderRecord r = NewReminderDefaults(Now() - ago);
        r.subject = subject;
        r.body = subject + "的内容";
        r.action = static_cast<std::uint8_t>(action);
        EXPECT_EQ(AddReminder(r), 1);
        return r.id;
    }
    ReminderRecord Row(std::int32_t id) {
        ReminderRecord r;
        EXPECT_TRUE(LoadReminder(id, &r)) << id;
        return r;
    }
    std::vector<std::string> AlarmLines() {
        std::vector<std::string> lines;
        if (!firing_.Window()) return lines;
        HWND list = firing_.Window()->Item(IDC_ALARM_LIST);
        for (int i = 0; i < ListItemCount(list); ++i) lines.push_back(ListItemText(list, i));
        return lines;
    }

    test::MainDatabaseFixture db_;
    ChooserPrompts prompts_;
    test::RecordingSystemActions actions_;
    CAlarmFiring firing_;
    std::unique_ptr<CMainDialog> main_;
    std::string sound_;
};

TEST_F(ReminderWindowsTest, MadeInTheEditorThroughTheListItFiresIntoTheAlarmWindow) {
    HWND main = MakeMain();
    prompts_.colours = {RGB(200, 0, 0), RGB(255, 255, 200)};
    ModalDriver editor(Wide("提醒信息"), [&](HWND dialog) {
        // A new reminder starts with the popup box set and "无" as its action.
        EXPECT_TRUE(IsChecked(dialog, IDC_REMEDIT_POPUP));
        EXPECT_TRUE(IsChecked(dialog, IDC_REMEDIT_ENABLED));
        SetText(dialog, IDC_REMEDIT_SUBJECT, "交报告");
        HWND body = PageWith(dialog, IDC_REMBODY_TEXT);
        SetText(body, IDC_REMBODY_TEXT, "下午三点前交给经理");
        Choose(body, IDC_REMBODY_FONTSIZE, 14 - 8);
        Click(body, IDC_REMBODY_BOLD);
        Click(body, IDC_REMBODY_TEXTCOLOR);
        Click(body, IDC_REMBODY_BACKCOLOR);
        HWND extra = PageWith(dialog, IDC_REMEXTRA_SOUNDFILE);
        EXPECT_EQ(SelectedListText(GetDlgItem(extra, IDC_REMEXTRA_ACTION)), "无");
        SetText(extra, IDC_REMEXTRA_SOUNDFILE, sound_);
        Click(dialog, IDC_REMEDIT_SAVE);
    }, 10000);
    int rows = -1;
    std::string colourName;
    ModalDriver list(Wide("计划提醒设置"), [&](HWND dialog) {
        Click(dialog, IDC_REMLIST_ADD);
        HWND view = GetDlgItem(dialog, IDC_REMLIST_LIST);
        rows = ListView_GetItemCount(view);
        if (rows == 1) colourName = Cell(view, 0, 0);
        SendMessageW(dialog, WM_CLOSE, 0, 0);
    });
    SendMessageW(main, WM_COMMAND, ID_TRAY_REMINDERS, 0);
    ASSERT_TRUE(list.Ran());
    ASSERT_TRUE(editor.Ran());
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(colourName, "交报告");
    EXPECT_TRUE(prompts_.asked.empty());
    ASSERT_EQ(Reminders().Count(), 1u);
    const std::int32_t id = Reminders().begin()->first;
    const ReminderRecord stored = Row(id);
    EXPECT_EQ(stored.bold, 1);
    EXPECT_EQ(stored.fontSize, 14);
    EXPECT_EQ(stored.fontName, "宋体");  // kept where the face list has no entry for it
    EXPECT_EQ(stored.playSound, 1);

    // The main window's due check (every five seconds) opens the alarm window.
    ASSERT_TRUE(PumpUntil([&] { return Shown("交报告") != nullptr; }, 8000)) << "no alarm window";
    CAlarmWindow* window = firing_.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(window->Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    EXPECT_EQ(GetWindow(window->Hwnd(), GW_OWNER), main);
    EXPECT_EQ(AlarmLines(), std::vector<std::string>{DateTimeText(stored.alarmTime) + "  交报告"});
    const LabelStyle style = window->Body().Style();
    EXPECT_EQ(Text(window->Body().Hwnd()), "下午三点前交给经理");
    EXPECT_EQ(style.points, 14);
    EXPECT_TRUE(style.bold);
    EXPECT_FALSE(style.italic);
    EXPECT_EQ(style.text, RGB(200, 0, 0));
    EXPECT_EQ(style.back, RGB(255, 255, 200));
    ASSERT_EQ(actions_.Of("sound").size(), 1u);
    EXPECT_EQ(actions_.Of("sound")[0].text, Wide(sound_));
    EXPECT_EQ(actions_.Of("sound")[0].value & (SND_LOOP | SND_ASYNC | SND_NODEFAULT),
              static_cast<unsigned long>(SND_LOOP | SND_ASYNC | SND_NODEFAULT));
    EXPECT_TRUE(AlarmSoundPlaying());
    // The row records the firing.
    const ReminderRecord fired = Row(id);
    EXPECT_EQ(fired.enabled, 0);
    EXPECT_EQ(fired.lastAlarmTime, stored.alarmTime);

    // Esc in its list closes it like its close box and stops the sound.
    SendMessageW(window->Item(IDC_ALARM_LIST), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(PumpUntil([&] { return firing_.Window() == nullptr; }));
    EXPECT_EQ(actions_.Of("stop").size(), 1u);
    EXPECT_FALSE(AlarmSoundPlaying());
    EXPECT_EQ(Shown("交报告"), nullptr);
}

TEST_F(ReminderWindowsTest, RemindersDueTogetherShareOneWindow) {
    ReminderRecord first = NewReminderDefaults(Now() - 1);
    first.subject = "甲";
    first.body = "甲的内容";
    first.textColour = RGB(0, 0, 255);
    first.playSound = 1;
    first.soundFile = sound_;
    ASSERT_EQ(AddReminder(first), 1);
    ReminderRecord second = first;
    second.subject = "";
    second.body = "乙的内容";
    second.fontSize = 20;
    second.italic = 1;
    ASSERT_EQ(AddReminder(second), 1);

    EXPECT_EQ(CheckDueReminders(), 2);
    CAlarmWindow* window = firing_.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window->Hwnd()), "甲");
    EXPECT_EQ(AlarmLines(), (std::vector<std::string>{DateTimeText(first.alarmTime) + "  甲",
                                                      DateTimeText(second.alarmTime) + "  无主题"}));
    EXPECT_EQ(actions_.Of("sound").size(), 1u);  // the second's sound does not replace the first's

    // Selecting the second line shows the second reminder; the sound goes on.
    HWND list = window->Item(IDC_ALARM_LIST);
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    SendMessageW(window->Hwnd(), WM_COMMAND, MAKEWPARAM(IDC_ALARM_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(Text(window->Hwnd()), "无主题");
    EXPECT_EQ(Text(window->Body().Hwnd()), "乙的内容");
    EXPECT_EQ(window->Body().Style().points, 20);
    EXPECT_TRUE(window->Body().Style().italic);
    EXPECT_TRUE(actions_.Of("stop").empty());

    // Enter closes it too.
    SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(PumpUntil([&] { return firing_.Window() == nullptr; }));
    EXPECT_EQ(actions_.Of("stop").size(), 1u);
}

TEST_F(ReminderWindowsTest, ASilentWindowStartsTheSoundOfALaterReminderAndStopsOnlyWhatItStarted) {
    AddDue("无声");
    EXPECT_EQ(CheckDueReminders(), 1);
    ASSERT_NE(firing_.Window(), nullptr);
    EXPECT_TRUE(actions_.Of("sound").empty());

    ReminderRecord loud = NewReminderDefaults(Now() - 1);
    loud.subject = "有声";
    loud.playSound = 1;
    loud.soundFile = sound_;
    ASSERT_EQ(AddReminder(loud), 1);
    ReminderRecord missing = loud;
    missing.soundFile = db_.dir().File("gone.wav");  // never played as the system's default sound
    ASSERT_EQ(AddReminder(missing), 1);
    EXPECT_EQ(CheckDueReminders(), 2);
    EXPECT_EQ(AlarmLines().size(), 3u);
    ASSERT_EQ(actions_.Of("sound").size(), 1u);
    EXPECT_EQ(actions_.Of("sound")[0].text, Wide(sound_));
    EXPECT_EQ(Text(firing_.Window()->Hwnd()), "无声");
    SendMessageW(firing_.Window()->Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(firing_.Window(), nullptr);
    EXPECT_EQ(actions_.Of("stop").size(), 1u);

    // A window that played nothing leaves other sound alone when it closes.
    AddDue("又一个无声");
    EXPECT_EQ(CheckDueReminders(), 1);
    SendMessageW(firing_.Window()->Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(actions_.Of("stop").size(), 1u);
}

TEST_F(ReminderWindowsTest, ActionsReachTheSystemActionsAndFailuresAreTold) {
    const std::string program = db_.dir().File("tool.exe");
    db_.dir().Write("tool.exe", "MZ");
    const struct {
        const char* name;
        int action;
        int confirm;
        int answer;
        bool fail;
        std::string programPath;
        std::vector<std::string> calls;  // what the recorder saw, in order
        const char* asked;               // the question or message, "" for none
    } cases[] = {
        {"lock, no question", kActionLock, 0, IDYES, false, "", {"privilege", "lock", "privilege"}, ""},
        {"log off, yes", kActionLogOff, 1, IDYES, false, "", {"privilege", "exit", "privilege"}, "请确认是否要注销电脑"},
        {"log off, no", kActionLogOff, 1, IDNO, false, "", {}, "请确认是否要注销电脑"},
        {"log off without the confirm flag", kActionLogOff, 0, IDYES, false, "", {}, ""},
        {"restart, yes", kActionRestart, 1, IDYES, false, "", {"privilege", "restart", "privilege"},
         "请确认是否要重启电脑"},
        {"shut down, yes", kActionShutDown, 1, IDYES, false, "", {"privilege", "exit", "privilege"},
         "请确认是否要关闭电脑"},
        {"shut down, no", kActionShutDown, 1, IDNO, false, "", {}, "请确认是否要关闭电脑"},
        {"program", kActionRunProgram, 0, IDYES, false, program, {"open"}, ""},
        {"program gone", kActionRunProgram, 0, IDYES, false, db_.dir().File("gone.exe"), {}, "执行程序失败"},
        {"lock refused", kActionLock, 0, IDYES, true, "", {"privilege", "lock", "privilege"}, "锁定计算机失败"},
        {"program refused", kActionRunProgram, 0, IDYES, true, program, {"open"}, "执行程序失败"},
    };
    for (const auto& c : cases) {
        actions_.calls.clear();
        actions_.fail = c.fail;
        actions_.openResult = c.fail ? SE_ERR_ACCESSDENIED : 42;
        prompts_.asked.clear();
        prompts_.answer = c.answer;
        ReminderRecord r = NewReminderDefaults(Now() - 1);
        r.subject = c.name;
        r.action = static_cast<std::uint8_t>(c.action);
        r.confirm = static_cast<std::uint8_t>(c.confirm);
        r.programPath = c.programPath;
        ASSERT_EQ(AddReminder(r), 1);
        ASSERT_EQ(CheckDueReminders(), 1) << c.name;
        std::vector<std::string> calls;
        for (const auto& call : actions_.calls) calls.push_back(call.what);
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(firing_.Window(), nullptr) << c.name << ": an action never opens the window";
        if (*c.asked) {
            ASSERT_EQ(prompts_.asked.size(), 1u) << c.name;
            EXPECT_EQ(prompts_.asked[0].text.rfind(c.asked, 0), 0u) << c.name << ": " << prompts_.asked[0].text;
            // In front of everything: the question comes from a timer with no window shown.
            EXPECT_TRUE(prompts_.asked[0].flags & MB_TOPMOST) << c.name;
        } else {
            EXPECT_TRUE(prompts_.asked.empty()) << c.name;
        }
        EXPECT_EQ(Row(r.id).lastAlarmTime, r.alarmTime) << c.name << ": rescheduled whatever happened";
    }
    // The flags of the two ways out: power off here, log off below.
    actions_.calls.clear();
    actions_.fail = false;
    prompts_.answer = IDYES;
    ReminderRecord off = NewReminderDefaults(Now() - 1);
    off.action = kActionShutDown;
    off.confirm = 1;
    ASSERT_EQ(AddReminder(off), 1);
    ASSERT_EQ(CheckDueReminders(), 1);
    ASSERT_EQ(actions_.Of("exit").size(), 1u);
    EXPECT_EQ(actions_.Of("exit")[0].value, static_cast<unsigned long>(EWX_POWEROFF));
    DWORD error = 0;
    actions_.calls.clear();
    EXPECT_TRUE(PowerAction(kPowerLogOff, &error));
    EXPECT_EQ(actions_.Of("exit")[0].value, static_cast<unsigned long>(EWX_LOGOFF));
}

TEST_F(ReminderWindowsTest, AMissedReminderShowsOnceAsMissedAndActsOnNothing) {
    HWND main = MakeMain();
    actions_.calls.clear();  // the tray icon
    const std::int32_t lock = AddDue("锁屏", kActionLock, 3600);
    prompts_.answer = IDYES;
    ReminderRecord off = NewReminderDefaults(Now() - 7200);
    off.subject = "关机";
    off.action = kActionShutDown;
    off.confirm = 1;
    off.frequency = kReminderMonthly;
    ASSERT_EQ(AddReminder(off), 1);
    // The main window checks after the clock changed, without waiting for its timer.
    SendMessageW(main, WM_TIMECHANGE, 0, 0);
    ASSERT_NE(firing_.Window(), nullptr);
    const std::vector<std::string> lines = AlarmLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], DateTimeText(Row(lock).lastAlarmTime) + "  锁屏  错过");
    EXPECT_EQ(lines[1], DateTimeText(off.alarmTime) + "  关机  错过");
    EXPECT_TRUE(actions_.calls.empty());
    EXPECT_TRUE(prompts_.asked.empty());
    // Once: the monthly one waits for next month, and no later check repeats it.
    EXPECT_GT(Row(off.id).alarmTime, Now());
    SendMessageW(main, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(CheckDueReminders(), 0);
    EXPECT_EQ(AlarmLines().size(), 2u);
}

TEST_F(ReminderWindowsTest, ModifyEditsTheRowSelectedNowEvenAfterARefill) {
    const std::int32_t a = AddDue("甲");
    const std::int32_t b = AddDue("乙");
    const std::int32_t c = AddDue("丙");
    std::string editedSubject;
    ModalDriver list(Wide("计划提醒设置"), [&](HWND dialog) {
        HWND view = GetDlgItem(dialog, IDC_REMLIST_LIST);
        EXPECT_EQ(ListView_GetItemCount(view), 3);
        EXPECT_TRUE(IsChecked(dialog, IDC_REMLIST_TODAY));
        auto* object = dynamic_cast<CReminderListDialog*>(CDialog::FromHandle(dialog));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->List().Row(0)->colour, kListGreen);
        SelectRow(view, 0);
        Click(dialog, IDC_REMLIST_ALL);  // a refill
        SelectRow(view, 2);
        ModalDriver editor(Wide("提醒信息"), [&](HWND e) {
            editedSubject = Text(GetDlgItem(e, IDC_REMEDIT_SUBJECT));
            SetText(e, IDC_REMEDIT_SUBJECT, "丙改");
            Click(e, IDC_REMEDIT_SAVE);
        });
        Click(dialog, IDC_REMLIST_MODIFY);
        EXPECT_TRUE(editor.Ran());
        EXPECT_EQ(Cell(view, 2, 0), "丙改");
        EXPECT_EQ(object->List().Row(2)->colour, kListGreen);
        // Nothing selected: modify opens nothing and delete asks nothing.
        SelectRow(view, -1);
        Click(dialog, IDC_REMLIST_MODIFY);
        Click(dialog, IDC_REMLIST_DELETE);
        SendMessageW(dialog, WM_CLOSE, 0, 0);
    });
    ReminderChanges changes;
    CReminderListDialog dialog;
    dialog.DoModal();
    ASSERT_TRUE(list.Ran());
    EXPECT_EQ(editedSubject, "丙");
    EXPECT_EQ(Row(c).subject, "丙改");
    EXPECT_EQ(Row(a).subject, "甲");
    EXPECT_EQ(Row(b).subject, "乙");
    EXPECT_EQ(changes.count, 1);
    EXPECT_TRUE(prompts_.asked.empty());
}

TEST_F(ReminderWindowsTest, DeleteAsksAndAFailureKeepsTheRowAndIsTold) {
    const std::int32_t a = AddDue("甲");
    const std::int32_t b = AddDue("乙");
    ModalDriver list(Wide("计划提醒设置"), [&](HWND dialog) {
        HWND view = GetDlgItem(dialog, IDC_REMLIST_LIST);
        SelectRow(view, 0);
        prompts_.answer = IDNO;
        Click(dialog, IDC_REMLIST_DELETE);
        EXPECT_EQ(ListView_GetItemCount(view), 2);
        prompts_.answer = IDYES;
        Click(dialog, IDC_REMLIST_DELETE);
        EXPECT_EQ(ListView_GetItemCount(view), 1);
        EXPECT_EQ(Cell(view, 0, 0), "乙");
        // The table goes: the delete fails and says so, the row stays; a refill says the
        // file could not be read instead of showing an empty list.
        ExecuteStatement("DROP TABLE reminder");
        SelectRow(view, 0);
        Click(dialog, IDC_REMLIST_DELETE);
        EXPECT_EQ(ListView_GetItemCount(view), 1);
        Click(dialog, IDC_REMLIST_ALL);
        SendMessageW(dialog, WM_CLOSE, 0, 0);
    });
    CReminderListDialog dialog;
    dialog.DoModal();
    ASSERT_TRUE(list.Ran());
    std::vector<std::string> asked;
    for (const auto& q : prompts_.asked) asked.push_back(q.text);
    EXPECT_EQ(asked, (std::vector<std::string>{"你确定要删除该记录?", "你确定要删除该记录?", "你确定要删除该记录?",
                                               "删除没有成功, 该记录仍然保留",
                                               "提醒数据读取失败, 列表中的提醒不完整, 请稍后再打开"}));
    EXPECT_EQ(Reminders().Find(a), nullptr);
    EXPECT_NE(Reminders().Find(b), nullptr);
}

TEST_F(ReminderWindowsTest, ASubjectWithCharactersGbkLacksIsRefusedAsTyped) {
    const std::wstring typed = Wide("生日") + L"\U0001F382";
    ModalDriver driver(Wide("提醒信息"), [&](HWND e) {
        SetDlgItemTextW(e, IDC_REMEDIT_SUBJECT, typed.c_str());
        Click(e, IDC_REMEDIT_SAVE);
        EXPECT_TRUE(IsWindowVisible(e));
        wchar_t kept[16] = {};
        GetDlgItemTextW(e, IDC_REMEDIT_SUBJECT, kept, 16);
        EXPECT_EQ(typed, kept);
        SendMessageW(e, WM_CLOSE, 0, 0);
    });
    ReminderRecord fresh = NewReminderDefaults(Now());
    EditReminderModal(nullptr, &fresh);
    ASSERT_TRUE(driver.Ran());
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, "提醒主题含有不能保存的字符, 请换用其他文字");
    EXPECT_EQ(Reminders().Count(), 0u);
}

TEST_F(ReminderWindowsTest, TheEditorKeepsWhatItCannotShowAndRefusesWhatCannotFire) {
    ReminderRecord r = NewReminderDefaults(Now());
    r.subject = "旧的";
    r.bold = r.italic = r.underline = 1;
    r.fontName = "没有这种字体";
    r.fontSize = 40;
    r.category = 9;
    r.action = 9;
    r.frequency = kReminderDaily;
    r.minute = 30;
    r.dayInterval = 3;
    r.timeOfDay = 8 * 3600;
    r.confirm = 1;
    ASSERT_EQ(AddReminder(r), 1);
    const TimeValue endBefore = r.endTime;

    ModalDriver driver(Wide("提醒信息"), [&](HWND e) {
        HWND rule = PageWith(e, IDC_REMDATE_WEEKLY);
        HWND extra = PageWith(e, IDC_REMEXTRA_SOUNDFILE);
        HWND body = PageWith(e, IDC_REMBODY_TEXT);
        EXPECT_TRUE(IsChecked(body, IDC_REMBODY_BOLD));
        EXPECT_TRUE(IsChecked(rule, IDC_REMDATE_DAILY));
        // Weekly without a weekday is refused and the editor stays open.
        Click(rule, IDC_REMDATE_WEEKLY);
        for (int d = 0; d < 7; ++d) SendMessageW(GetDlgItem(rule, IDC_REMDATE_SUNDAY + d), BM_SETCHECK, BST_UNCHECKED, 0);
        Click(e, IDC_REMEDIT_SAVE);
        EXPECT_TRUE(IsWindowVisible(e));
        Click(rule, IDC_REMDATE_DAILY);
        // Listening: the first press plays once and shows 停止, the second stops.
        HWND play = GetDlgItem(extra, IDC_REMEXTRA_SOUNDPLAY);
        Click(extra, IDC_REMEXTRA_SOUNDPLAY);  // no file yet: nothing
        EXPECT_EQ(Text(play), "播放");
        // The chooser starts at the program's own alarm sound; cancelled, the field stays.
        Click(extra, IDC_REMEXTRA_SOUNDBROWSE);
        EXPECT_EQ(Text(GetDlgItem(extra, IDC_REMEXTRA_SOUNDFILE)), "");
        prompts_.files = {Wide(sound_)};
        Click(extra, IDC_REMEXTRA_SOUNDBROWSE);
        EXPECT_EQ(Text(GetDlgItem(extra, IDC_REMEXTRA_SOUNDFILE)), sound_);
        Click(extra, IDC_REMEXTRA_SOUNDPLAY);
        EXPECT_EQ(Text(play), "停止");
        Click(extra, IDC_REMEXTRA_SOUNDPLAY);
        EXPECT_EQ(Text(play), "播放");
        Click(extra, IDC_REMEXTRA_PROGRAMBROWSE);  // cancelled
        EXPECT_EQ(Text(GetDlgItem(extra, IDC_REMEXTRA_PROGRAM)), "");
        Click(e, IDC_REMEDIT_SAVE);
    });
    ReminderRecord edited = r;
    EXPECT_EQ(EditReminderModal(nullptr, &edited), IDOK);
    ASSERT_TRUE(driver.Ran());
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, "你选择了按[星期]提醒,但是没有设置具体的星期");
    EXPECT_EQ(prompts_.asked[0].title, "错误提示");
    ASSERT_EQ(prompts_.startPaths.size(), 3u);
    EXPECT_GE(prompts_.startPaths[0].size(), std::wstring(L"sound\\alarm.wav").size());
    EXPECT_EQ(prompts_.startPaths[0].substr(prompts_.startPaths[0].size() - 15), L"sound\\alarm.wav");
    ASSERT_EQ(prompts_.offered[0].size(), 1u);  // only what plays
    EXPECT_EQ(prompts_.offered[0][0].pattern, L"*.wav");
    std::vector<std::string> sounds;
    for (const auto& call : actions_.calls) sounds.push_back(call.what);
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound", "stop"}));

    const ReminderRecord stored = Row(r.id);
    EXPECT_EQ(stored.bold, 1);
    EXPECT_EQ(stored.italic, 1);
    EXPECT_EQ(stored.underline, 1);
    EXPECT_EQ(stored.fontName, "没有这种字体");
    EXPECT_EQ(stored.fontSize, 40);
    EXPECT_EQ(stored.category, 9);
    EXPECT_EQ(stored.action, 9);
    EXPECT_EQ(stored.minute, 30);
    EXPECT_EQ(stored.dayInterval, 3);
    EXPECT_EQ(stored.confirm, 1);
    EXPECT_EQ(stored.endTime, endBefore);
    EXPECT_EQ(stored.soundFile, sound_);
    EXPECT_EQ(stored.playSound, 1);
    EXPECT_EQ(edited.subject, "旧的");
    EXPECT_EQ(edited.alarmTime, stored.alarmTime);
}

TEST_F(ReminderWindowsTest, ALunarYearlyReminderIsSavedWithItsLunarDateAndShownAgain) {
    ModalDriver list(Wide("计划提醒设置"), [&](HWND dialog) {
        {
            ModalDriver editor(Wide("提醒信息"), [&](HWND e) {
                SetText(e, IDC_REMEDIT_SUBJECT, "外婆生日");
                HWND rule = PageWith(e, IDC_REMDATE_LUNARYEARLY);
                ASSERT_NE(rule, nullptr);
                HWND leap = GetDlgItem(rule, IDC_REMDATE_LUNARLEAP);
                HWND month = GetDlgItem(rule, IDC_REMDATE_LUNARMONTH);
                HWND day = GetDlgItem(rule, IDC_REMDATE_LUNARDAY);
                EXPECT_EQ(ListItemCount(month), 12);
                EXPECT_EQ(ListItemCount(day), 30);
                EXPECT_EQ(SelectedListText(month), "正月");
                EXPECT_FALSE(IsWindowEnabled(leap));  // 正月 is never a leap month
                EXPECT_NE(Text(GetDlgItem(rule, IDC_REMDATE_LUNARNOTE)).find("在廿九提醒"), std::string::npos);
                Click(rule, IDC_REMDATE_LUNARYEARLY);
                Choose(rule, IDC_REMDATE_LUNARMONTH, 5);
                EXPECT_TRUE(IsWindowEnabled(leap));
                Click(rule, IDC_REMDATE_LUNARLEAP);
                Choose(rule, IDC_REMDATE_LUNARDAY, 29);
                EXPECT_EQ(SelectedListText(day), "三十");
                Click(e, IDC_REMEDIT_SAVE);
            });
            Click(dialog, IDC_REMLIST_ADD);
            EXPECT_TRUE(editor.Ran());
        }
        HWND view = GetDlgItem(dialog, IDC_REMLIST_LIST);
        Click(dialog, IDC_REMLIST_ALL);
        ASSERT_EQ(ListView_GetItemCount(view), 1);
        EXPECT_EQ(Cell(view, 0, 1), "每年(农历)");
        SelectRow(view, 0);
        ModalDriver again(Wide("提醒信息"), [&](HWND e) {
            HWND rule = PageWith(e, IDC_REMDATE_LUNARYEARLY);
            ASSERT_NE(rule, nullptr);
            EXPECT_TRUE(IsChecked(rule, IDC_REMDATE_LUNARYEARLY));
            EXPECT_FALSE(IsChecked(rule, IDC_REMDATE_YEARLY));
            EXPECT_EQ(SelectedListText(GetDlgItem(rule, IDC_REMDATE_LUNARMONTH)), "六月");
            EXPECT_EQ(SelectedListText(GetDlgItem(rule, IDC_REMDATE_LUNARDAY)), "三十");
            EXPECT_TRUE(IsChecked(rule, IDC_REMDATE_LUNARLEAP));
            // A month that is never leap clears the box and greys it.
            Choose(rule, IDC_REMDATE_LUNARMONTH, 11);
            EXPECT_FALSE(IsChecked(rule, IDC_REMDATE_LUNARLEAP));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(rule, IDC_REMDATE_LUNARLEAP)));
            Click(e, IDC_REMEDIT_CLOSE);
        });
        Click(dialog, IDC_REMLIST_MODIFY);
        EXPECT_TRUE(again.Ran());
        SendMessageW(dialog, WM_CLOSE, 0, 0);
    }, 10000);
    CReminderListDialog dialog;
    dialog.DoModal();
    ASSERT_TRUE(list.Ran());
    EXPECT_TRUE(prompts_.asked.empty());
    ASSERT_EQ(Reminders().Count(), 1u);
    const ReminderRecord stored = Row(Reminders().begin()->first);
    EXPECT_EQ(stored.frequency, kReminderLunarYearly);
    EXPECT_EQ(stored.month, 6);
    EXPECT_EQ(stored.day, 30);
    EXPECT_EQ(stored.leapMonth, 1);
    // The first alarm is the rule's next day: the leap sixth month where the year has one,
    // its 30th or, in a 29-day month, its last day.
    EXPECT_GT(stored.alarmTime, Now() - 60);
    std::tm tm{};
    ASSERT_TRUE(ToLocalTime(stored.alarmTime, &tm));
    const LunarDate fires = SolarToLunar(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    EXPECT_EQ(fires.month, 6);
    EXPECT_EQ(fires.leap, LunarLeapMonth(fires.year) == 6 ? 1 : 0);
    EXPECT_EQ(fires.day, fires.leap ? LunarLeapDays(fires.year) : LunarMonthDays(fires.year, 6));  // its last day
}

TEST_F(ReminderWindowsTest, SavingAReminderDeletedMeanwhileKeepsTheEditorOpen) {
    const std::int32_t id = AddDue("被删的");
    ReminderRecord r = Row(id);
    bool stillOpen = false;
    ModalDriver driver(Wide("提醒信息"), [&](HWND e) {
        DeleteReminder(id);
        Click(e, IDC_REMEDIT_SAVE);
        stillOpen = IsWindowVisible(e) != FALSE;
        Click(e, IDC_REMEDIT_CLOSE);
    });
    ReminderRecord edited = r;
    EXPECT_EQ(EditReminderModal(nullptr, &edited), IDCANCEL);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, "这个提醒已经被删除, 修改没有保存");
    EXPECT_EQ(edited.subject, r.subject);
    SqlTable rows;
    ASSERT_TRUE(QueryTable("SELECT COUNT(*) FROM reminder", {}, &rows));
    EXPECT_EQ(rows.Int(0, 0), 0);
}

TEST_F(ReminderWindowsTest, TheDesktopCalendarsReminderLinkOpensTheEditor) {
    // Noon: the reminder an hour later lies on the day the calendar shows.
    ManualClock noon(LocalTime(2024, 5, 20, 12, 0));
    SetCurrentClock(&noon);
    MakeMain();
    ReminderRecord r = NewReminderDefaults(Now() + 3600);
    r.subject = "桌面上的";
    ASSERT_EQ(AddReminder(r), 1);
    HWND desk = main_->DeskCalendar()->Hwnd();
    ASSERT_NE(desk, nullptr);
    const auto deskShows = [this](const std::string& text) {
        for (const LayoutItem& item : main_->DeskCalendar()->CurrentLayout().items) {
            if (item.text.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(deskShows("桌面上的")) << "added after the calendar was drawn, it shows at once";
    const std::string link = std::to_string(3000 + r.id);
    SendMessageW(desk, kDeskLinkMessage, reinterpret_cast<WPARAM>(link.c_str()), 0);
    HWND editor = Shown("提醒信息");
    ASSERT_NE(editor, nullptr) << "the link opened no editor";
    EXPECT_EQ(Text(GetDlgItem(editor, IDC_REMEDIT_SUBJECT)), "桌面上的");
    SetText(editor, IDC_REMEDIT_SUBJECT, "改过的");
    Click(editor, IDC_REMEDIT_SAVE);
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(Row(r.id).subject, "改过的");
    EXPECT_TRUE(deskShows("改过的")) << "the calendar redraws after a save from its own link";
    EXPECT_FALSE(deskShows("桌面上的"));
    // Closed without saving, a second one goes as well.
    SendMessageW(desk, kDeskLinkMessage, reinterpret_cast<WPARAM>(link.c_str()), 0);
    editor = Shown("提醒信息");
    ASSERT_NE(editor, nullptr);
    SendMessageW(editor, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(editor));
    SetCurrentClock(nullptr);
}

TEST_F(ReminderWindowsTest, TheListFillsFiveThousandRemindersInOneRead) {
    ASSERT_EQ(ExecuteStatement("BEGIN"), 1);
    for (int i = 0; i < 5000; ++i) {
        ReminderRecord r = NewReminderDefaults(Now() + 60 + i);
        r.subject = "提醒 " + std::to_string(i);
        r.body = std::string(200, 'x');
        ASSERT_EQ(AddReminder(r), 1);
    }
    ASSERT_EQ(ExecuteStatement("COMMIT"), 1);
    CReminderListDialog dialog;
    ASSERT_NE(dialog.CreateModeless(), nullptr);
    SendMessageW(dialog.Item(IDC_REMLIST_ALL), BM_CLICK, 0, 0);  // fills once more, for all
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(dialog.FillReminderList());
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(dialog.List().Count(), 5000);
    std::cout << "[ figure ] the reminder list fills 5000 reminders in " << ms << " ms\n";
    RecordProperty("fill_ms", static_cast<int>(ms));
    // Measured here: 150 ms. Rows inserted into the control one by one take over 3 s, and a
    // read transaction per row another fraction of that.
    EXPECT_LT(ms, 1000);
    dialog.EndDialog(IDCANCEL);
}

}  // namespace
}  // namespace rilo
