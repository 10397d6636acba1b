// A process killed while it saves settings and updates reminders (SIGKILL at any point, as a crash
// or the task manager would end it) leaves a database that opens, passes SQLite's integrity check
// and holds, row by row, either the values from before the save or the new ones, never a mix.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "reminders/Reminders.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

// Two sets of values that differ in every column checked; the texts span most of a page each.
struct ValueSet {
    int colour;
    std::string picture;  // s_backpicture
    std::string subject;  // r_subject
    std::string body;     // r_body
};
const ValueSet kSets[2] = {
    {0x111111, std::string(250, 'a'), std::string(60, 'o'), std::string(250, 'p')},
    {0x222222, std::string(250, 'b'), std::string(60, 'n'), std::string(250, 'q')},
};
constexpr int kReminders = 3;

void PutSettings(const ValueSet& v) {
    SettingsRecord& s = Settings();
    s.s_hourcolor = s.s_minutecolor = s.s_secondcolor = s.s_traytimecolor = v.colour;
    s.s_backpicture = v.picture;
}

void PutReminder(const ValueSet& v, ReminderRecord* r) {
    r->subject = v.subject;
    r->body = v.body;
    r->textColour = static_cast<std::uint32_t>(v.colour);
}

// The child: saves the two sets in turns until it is killed.
[[noreturn]] void SaveForever(const std::string& path, const std::vector<std::int32_t>& ids) {
    if (!OpenDatabase(path)) _exit(2);
    LoadSettings();
    LoadReminders();
    std::vector<ReminderRecord> records(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!LoadReminder(ids[i], &records[i])) _exit(3);
    }
    for (int turn = 1;; ++turn) {
        const ValueSet& v = kSets[turn % 2];
        PutSettings(v);
        SaveSettings();
        for (ReminderRecord& r : records) {
            PutReminder(v, &r);
            UpdateReminder(r);
        }
    }
}

// Which set a row holds: 0 or 1, or -1 for a mix or anything else.
int SetOfSettings(Database& db) {
    SqlTable t;
    if (!db.Query("SELECT s_hourcolor, s_minutecolor, s_secondcolor, s_traytimecolor, s_backpicture FROM system",
                  &t) ||
        t.rows() != 1) {
        return -1;
    }
    for (int set = 0; set < 2; ++set) {
        const ValueSet& v = kSets[set];
        if (t.Int(0, 0) == v.colour && t.Int(0, 1) == v.colour && t.Int(0, 2) == v.colour &&
            t.Int(0, 3) == v.colour && t.Text(0, 4) == v.picture) {
            return set;
        }
    }
    return -1;
}

int SetOfReminder(Database& db, std::int32_t id) {
    SqlTable t;
    if (!db.Query("SELECT r_subject, r_body, r_fgcolor FROM reminder WHERE r_id = ?", {static_cast<int>(id)}, &t) ||
        t.rows() != 1) {
        return -1;
    }
    for (int set = 0; set < 2; ++set) {
        const ValueSet& v = kSets[set];
        if (t.Text(0, 0) == v.subject && t.Text(0, 1) == v.body && t.Int(0, 2) == v.colour) return set;
    }
    return -1;
}

TEST(KilledSaves, LeaveADatabaseWithTheOldOrTheNewValuesOfEveryRow) {
    test::TempDir dir;
    const std::string path = dir.File("RiloCalendar.dll");
    std::vector<std::int32_t> ids;
    {
        ASSERT_TRUE(OpenDatabase(path));
        ASSERT_EQ(UpgradeSchema(), 1);
        LoadSettings();
        PutSettings(kSets[0]);
        ASSERT_EQ(SaveSettings(), 1);
        for (int i = 0; i < kReminders; ++i) {
            ReminderRecord r;
            PutReminder(kSets[0], &r);
            ASSERT_EQ(AddReminder(r), 1);
            ids.push_back(r.id);
        }
        FreeReminders();
        CloseDatabase();  // no connection may cross the fork
    }

    std::mt19937 random(16);  // a fixed seed: the same kill points every run
    std::uniform_int_distribution<int> delayUs(500, 30000);
    int seen[2] = {0, 0};
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(path, ids);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself, status " << status;

        Database db;
        ASSERT_TRUE(db.Open(path)) << "round " << round;
        SqlTable check;
        ASSERT_TRUE(db.Query("PRAGMA integrity_check", &check)) << db.LastError();
        ASSERT_EQ(check.rows(), 1);
        EXPECT_EQ(check.Text(0, 0), "ok") << "round " << round;
        const int settings = SetOfSettings(db);
        ASSERT_NE(settings, -1) << "round " << round << ": the settings row mixes old and new values";
        ++seen[settings];
        for (std::int32_t id : ids) {
            ASSERT_NE(SetOfReminder(db, id), -1) << "round " << round << ": reminder " << id << " is mixed";
        }
    }
    // Both sets were on disk at some kill, so the kills did fall between saves of each kind.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

}  // namespace
}  // namespace rilo
