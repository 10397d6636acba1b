// The stores announce every write that took effect to the windows that show records, with the
// collection already holding the change; refused writes announce nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "festivals/FestivalForms.h"
#include "festivals/Festivals.h"
#include "lookup/CityTime.h"
#include "notes/Notes.h"
#include "reminders/ReminderRules.h"
#include "reminders/Reminders.h"
#include "store/Database.h"
#include "store/RecordsListener.h"
#include "tests/support/TestFiles.h"

namespace rilo {
namespace {

using Kinds = std::vector<RecordKind>;

// Stands for a window that shows records: notes what it hears and what the store holds then.
class HeardRecords : public RecordsListener {
public:
    void OnRecordsChanged(RecordKind kind) override {
        heard.push_back(kind);
        if (onHeard) onHeard();
    }
    Kinds heard;
    std::function<void()> onHeard;
};

class RecordsListenerTest : public ::testing::Test {
protected:
    void SetUp() override { AddRecordsListener(&window_); }
    void TearDown() override {
        RemoveRecordsListener(&window_);
        FreeReminders();
        FreeFestivals();
        FreeNotes();
    }
    std::filesystem::path ProgramDir() const { return std::filesystem::u8path(db_.path()).parent_path(); }

    static FestivalRecord Festival(const char* name) {
        FestivalRecord f = NewFestivalRecord(kFestivalGregorian);
        f.name = name;
        f.month = 3;
        f.day = 10;
        f.beginYear = 1900;
        return f;
    }
    static std::unique_ptr<NoteRecord> Note(const char* title) {
        auto n = std::make_unique<NoteRecord>();
        n->title = title;
        n->right = 300;
        n->bottom = 200;
        return n;
    }

    test::MainDatabaseFixture db_;
    HeardRecords window_;
};

TEST_F(RecordsListenerTest, EveryWriteThatTookEffectIsHeardOnceWithTheChangeAlreadyHeld) {
    ReminderRecord reminder = NewReminderDefaults(Now());
    reminder.subject = "看牙医";
    std::int32_t festival = 0, note = 0;
    CityRecord city;
    std::string error;
    // What a window that paints the records would show: the collections' only records.
    const auto shown = [] {
        const ReminderSummary* r = Reminders().Empty() ? nullptr : Reminders().begin()->second.get();
        const FestivalRecord* f = Festivals().Empty() ? nullptr : Festivals().begin()->second.get();
        const NoteRecord* n = Notes().Empty() ? nullptr : Notes().begin()->second.get();
        std::vector<CityRecord> cities;
        QueryCities("", "", &cities);
        return (r ? std::to_string(r->alarmTime) : "-") + "|" + (f ? f->name : "-") + "|" + (n ? n->title : "-") +
               "|" + std::to_string(cities.size());
    };
    std::string seen;
    window_.onHeard = [&] { seen = shown(); };
    const struct {
        const char* name;
        RecordKind kind;
        std::function<bool()> write;
    } steps[] = {
        {"a reminder added", RecordKind::Reminders, [&] { return AddReminder(reminder) == 1; }},
        {"a reminder moved", RecordKind::Reminders,
         [&] {
             reminder.alarmTime += 3600;
             return UpdateReminder(reminder) == 1;
         }},
        {"a festival added", RecordKind::Festivals, [&] { return StoreNewFestival(Festival("植树节"), &festival, &error); }},
        {"a festival edited from a copy", RecordKind::Festivals,
         [&] {
             FestivalRecord edited = *FindFestival(festival);
             edited.name = "绿化日";
             return StoreEditedFestival(edited, &error);
         }},
        {"a note added", RecordKind::Notes,
         [&] {
             auto n = Note("便签");
             const NoteRecord* added = AddNote(n);
             note = added ? added->id : 0;
             return added != nullptr;
         }},
        {"a note retitled in place", RecordKind::Notes,
         [&] {
             FindNote(note)->title = "改过的便签";
             return UpdateNote(*FindNote(note)) == 1;
         }},
        {"a city added", RecordKind::Cities, [&] { return AddCity("拉萨", "中国", 8, &city) == 1; }},
        {"the city deleted", RecordKind::Cities, [&] { return DeleteCity(city.id) == 1; }},
        {"the note deleted", RecordKind::Notes, [&] { return DeleteNote(note, ProgramDir()) == 1; }},
        {"the festival deleted", RecordKind::Festivals, [&] { return DeleteFestival(festival) == 1; }},
        {"the reminder deleted", RecordKind::Reminders, [&] { return DeleteReminder(reminder.id) == 1; }},
    };
    const std::string initial = shown();
    std::string before = initial;
    for (const auto& step : steps) {
        window_.heard.clear();
        ASSERT_TRUE(step.write()) << step.name << " " << error;
        EXPECT_EQ(window_.heard, Kinds{step.kind}) << step.name;
        // Told after the change: what the window saw then is what the store holds now.
        EXPECT_EQ(seen, shown()) << step.name;
        EXPECT_NE(seen, before) << step.name;
        before = shown();
    }
    EXPECT_EQ(before, initial);
}

TEST_F(RecordsListenerTest, ARefusedWriteOrOneThatFindsNothingIsNotHeard) {
    ReminderRecord reminder = NewReminderDefaults(Now());
    ASSERT_EQ(AddReminder(reminder), 1);
    std::int32_t festival = 0;
    std::string error;
    ASSERT_TRUE(StoreNewFestival(Festival("植树节"), &festival, &error));
    auto n = Note("便签");
    NoteRecord* note = AddNote(n);
    ASSERT_NE(note, nullptr);
    window_.heard.clear();

    // Nothing under the id, in the table or the collection: the statements succeed and change nothing.
    const struct {
        const char* name;
        std::function<int()> write;
    } nothing[] = {
        {"a reminder deleted twice", [] { return DeleteReminder(9999); }},
        {"an update of a reminder that is nowhere",
         [] {
             ReminderRecord gone = NewReminderDefaults(Now());
             gone.id = 9999;
             return UpdateReminder(gone);
         }},
        {"a festival that is nowhere", [] { return DeleteFestival(9999); }},
        {"a note that is nowhere", [this] { return DeleteNote(9999, ProgramDir()); }},
        {"a city that is nowhere", [] { return DeleteCity(9999); }},
    };
    for (const auto& c : nothing) {
        EXPECT_EQ(c.write(), 1) << c.name;
        EXPECT_TRUE(window_.heard.empty()) << c.name;
    }

    // The file refuses every write: the collections keep what they held and nobody is told.
    for (const char* table : {"reminder", "festivals", "memo", "citytime"}) {
        ASSERT_EQ(ExecuteStatement(std::string("DROP TABLE ") + table), 1) << table;
    }
    FestivalRecord edited = *FindFestival(festival);
    edited.name = "绿化日";
    auto another = Note("另一张");
    reminder.alarmTime += 3600;
    const TimeValue heldAlarm = Reminders().Find(reminder.id)->alarmTime;
    const struct {
        const char* name;
        std::function<bool()> refused;
    } refused[] = {
        {"add a reminder", [] {
             ReminderRecord r = NewReminderDefaults(Now());
             return AddReminder(r) == 0;
         }},
        {"update the reminder", [&] { return UpdateReminder(reminder) == 0; }},
        {"delete the reminder", [&] { return DeleteReminder(reminder.id) == 0; }},
        {"add a festival", [&] { return !StoreNewFestival(Festival("x"), nullptr, &error); }},
        {"edit the festival", [&] { return !StoreEditedFestival(edited, &error); }},
        {"delete the festival", [&] { return DeleteFestival(festival) == 0; }},
        {"add a note", [&] { return AddNote(another) == nullptr; }},
        {"update the note", [&] { return UpdateNote(*note) == 0; }},
        {"delete the note", [&] { return DeleteNote(note->id, ProgramDir()) == 0; }},
        {"add a city", [] { return AddCity("拉萨", "中国", 8) == 0; }},
        {"delete a city", [] { return DeleteCity(1) == 0; }},
    };
    for (const auto& c : refused) {
        EXPECT_TRUE(c.refused()) << c.name;
        EXPECT_TRUE(window_.heard.empty()) << c.name;
    }
    EXPECT_EQ(Reminders().Find(reminder.id)->alarmTime, heldAlarm);
    EXPECT_EQ(FindFestival(festival)->name, "植树节");
    EXPECT_EQ(Festivals().Count(), 1u);
    EXPECT_EQ(Notes().Count(), 1u);
}

TEST_F(RecordsListenerTest, AWindowThatGoesWhileToldIsToldNoMore) {
    HeardRecords closing, closed, staying;
    // The first window goes when told and takes the second with it (a dialog and its child).
    closing.onHeard = [&] {
        RemoveRecordsListener(&closing);
        RemoveRecordsListener(&closed);
    };
    AddRecordsListener(&closing);
    AddRecordsListener(&closed);
    AddRecordsListener(&staying);
    AddRecordsListener(&staying);  // once only

    RaiseRecordsChanged(RecordKind::Festivals);
    RaiseRecordsChanged(RecordKind::Reminders);
    EXPECT_EQ(closing.heard, Kinds{RecordKind::Festivals});
    EXPECT_TRUE(closed.heard.empty());
    EXPECT_EQ(staying.heard, (Kinds{RecordKind::Festivals, RecordKind::Reminders}));
    EXPECT_EQ(window_.heard, staying.heard);
    RemoveRecordsListener(&staying);
}

}  // namespace
}  // namespace rilo
