#include "sync/Sync.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "base/TextCodec.h"
#include "reminders/Reminders.h"
#include "store/Database.h"
#include "sync/EventMapping.h"

namespace rilo {
namespace {

struct SyncRow {
    std::int32_t id = 0;
    std::string uid, href, etag, ical, mark;
};

struct GoneRow {
    std::string uid, href, etag;
};

const char* const kRowsStatement = "SELECT r_id,r_uid,r_href,r_etag,r_ical,r_syncmark FROM reminder ORDER BY r_id";
const char* const kSetStateStatement =
    "UPDATE reminder SET r_uid=?,r_href=?,r_etag=?,r_ical=?,r_syncmark=? WHERE r_id=?";
const char* const kGoneStatement = "SELECT g_uid,g_href,g_etag FROM syncgone";
const char* const kForgetGoneStatement = "DELETE FROM syncgone WHERE g_href=?";

SqlValue OrNull(const std::string& text) { return text.empty() ? SqlValue() : SqlValue(text); }

// Every column of a reminder's row as one text, so that any change made to it shows.
std::string RowStamp(std::int32_t id) {
    SqlTable t;
    if (!QueryTable("SELECT * FROM reminder WHERE r_id=?", {static_cast<int>(id)}, &t) || t.rows() == 0) return "gone";
    std::string stamp;
    for (int c = 0; c < t.columns(); ++c) {
        stamp += t.IsNull(0, c) ? std::string("-") : std::to_string(t.Text(0, c).size()) + ":" + t.Text(0, c);
        stamp += '|';
    }
    return stamp;
}

std::vector<SyncRow> ReadRows() {
    std::vector<SyncRow> rows;
    SqlTable t;
    if (!QueryTable(kRowsStatement, {}, &t)) return rows;
    for (int i = 0; i < t.rows(); ++i) {
        SyncRow r;
        r.id = t.As<std::int32_t>(i, 0);
        r.uid = t.Text(i, 1);
        r.href = t.Text(i, 2);
        r.etag = t.Text(i, 3);
        r.ical = t.Text(i, 4);
        r.mark = t.Text(i, 5);
        rows.push_back(r);
    }
    return rows;
}

bool SetState(std::int32_t id, const std::string& uid, const std::string& href, const std::string& etag,
              const std::string& ical, const std::string& mark) {
    return ExecuteStatement(kSetStateStatement,
                            {OrNull(uid), OrNull(href), OrNull(etag), OrNull(ical), OrNull(mark), static_cast<int>(id)}) == 1;
}

// Statements that stand or fall together.
class Group {
public:
    Group() : open_(ExecuteStatement("SAVEPOINT rilo_sync_item") == 1) {}
    ~Group() {
        if (!open_) return;
        if (!done_) ExecuteStatement("ROLLBACK TO rilo_sync_item");
        ExecuteStatement("RELEASE rilo_sync_item");
    }
    bool Done(bool ok) {
        done_ = ok;
        return ok;
    }

private:
    bool open_;
    bool done_ = false;
};

// The one event of a server object, or a refusal.
EventReading ReadObject(const std::string& data, TimeValue now) {
    std::vector<EventReading> events;
    std::string error;
    if (!ReadCalendar(data, now, &events, &error)) {
        EventReading refused;
        refused.refusal = error;
        return refused;
    }
    if (events.empty()) {
        EventReading refused;
        refused.refusal = "the object holds no event";
        return refused;
    }
    return events.front();
}

class Syncer {
public:
    Syncer(HttpTransport& transport, TimeValue now) : client_(transport), now_(now) {}

    SyncOutcome Run(const SyncAccount& account, const std::vector<ExportEvent>* festivals) {
        if (!FindCalendar(account)) return Failed();
        outcome_.calendarUrl = calendar_;
        KeepAccount(account);
        std::vector<DavObject> objects;
        if (!client_.ListObjects(calendar_, &objects)) return Failed();
        for (const DavObject& o : objects) server_[HrefKey(o.href)] = o;

        for (const SyncRow& row : ReadRows()) {
            if (row.href.empty()) continue;
            if (!SyncKnown(row)) return Failed();
        }
        SqlTable gone;
        if (QueryTable(kGoneStatement, {}, &gone)) {
            for (int i = 0; i < gone.rows(); ++i) {
                if (!SyncGone({gone.Text(i, 0), gone.Text(i, 1), gone.Text(i, 2)})) return Failed();
            }
        }
        for (const auto& entry : server_) {
            if (matched_.count(entry.first)) continue;
            TakeNew(entry.second);
        }
        for (const SyncRow& row : ReadRows()) {
            if (!row.href.empty()) continue;
            if (!SendNew(row)) return Failed();
        }
        if (festivals) {
            if (!UploadFestivals(client_, home_, *festivals, &outcome_.festivals)) return Failed();
            outcome_.festivalsUploaded = true;
        }
        outcome_.ok = true;
        Record("ok: " + SyncSummary(outcome_.counts) +
               (outcome_.festivalsUploaded ? "; " + FestivalSummary(outcome_.festivals) : std::string()));
        return outcome_;
    }

private:
    SyncOutcome Failed() {
        outcome_.ok = false;
        if (outcome_.error.empty()) {
            outcome_.failure = client_.failure();
            outcome_.transportFailure = client_.transportFailure();
            outcome_.error = client_.error();
        }
        Record("failed: " + outcome_.error);
        return outcome_;
    }
    bool LocalFailure(const std::string& what) {
        outcome_.failure = DavFailure::kNone;
        outcome_.error = what + ": " + MainDatabase().LastError();
        return false;
    }

    bool FindCalendar(const SyncAccount& account) {
        std::string home, direct;
        if (!client_.FindHome(account.url, &home, &direct)) return false;
        if (!direct.empty()) {
            calendar_ = direct;
            // A calendar's address given: its home is the collection holding it.
            const std::string path = calendar_.substr(0, calendar_.size() - 1);
            home_ = path.substr(0, path.rfind('/') + 1);
            return true;
        }
        home_ = home;
        std::vector<DavCalendar> calendars;
        if (!client_.ListCalendars(home, &calendars)) return false;
        // By its name, or, for one the server gives no name, by the address it was listed by.
        for (const DavCalendar& c : calendars) {
            if (c.displayName == account.calendarName) {
                calendar_ = c.url;
                return true;
            }
        }
        const std::string asHref = HrefKey(AsCollection(account.calendarName));
        for (const DavCalendar& c : calendars) {
            if (!asHref.empty() && asHref[0] == '/' && HrefKey(c.url) == asHref) {
                calendar_ = c.url;
                return true;
            }
        }
        std::string name;
        for (char c : account.calendarName) {
            name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '-';
        }
        if (name.empty()) name = kSyncCalendarName;
        calendar_ = AsCollection(ResolveHref(home, name));
        return client_.MakeCalendar(calendar_, account.calendarName);
    }

    // Another calendar than last time: what this file knew of server names means nothing there.
    void KeepAccount(const SyncAccount& account) {
        SqlTable t;
        std::string previous;
        if (QueryTable("SELECT a_calendar FROM syncaccount", {}, &t) && t.rows() > 0) previous = t.Text(0, 0);
        if (previous != calendar_) {
            // Imported events keep their own text (they have no server name yet).
            ExecuteStatement("UPDATE reminder SET r_href=NULL,r_etag=NULL,r_ical=NULL,r_syncmark=NULL "
                             "WHERE r_href IS NOT NULL");
            ExecuteStatement("DELETE FROM syncgone");
        }
        ExecuteStatement("DELETE FROM syncaccount");
        ExecuteStatement("INSERT INTO syncaccount(a_url,a_user,a_calendar,a_lastsync,a_result) VALUES(?,?,?,?,?)",
                         {account.url, account.user, calendar_, static_cast<long long>(now_), "running"});
    }
    void Record(const std::string& result) {
        ExecuteStatement("UPDATE syncaccount SET a_lastsync=?,a_result=?", {static_cast<long long>(now_), result});
    }

    std::string Url(const std::string& href) const { return ResolveHref(calendar_, href); }

    // Whether the row is still as this sync read it (`stamp`), inside a group: the write lock is
    // taken first, so that it stays so until the group ends. A change the user made meanwhile is
    // never written over; it goes with the next sync.
    bool AsRead(std::int32_t id, const std::string& stamp) {
        ExecuteStatement("UPDATE reminder SET r_id=r_id WHERE r_id=?", {static_cast<int>(id)});
        return RowStamp(id) == stamp;
    }

    // The server's copy as the reminder: a new one, or `existing` rewritten.
    bool Take(const DavObject& object, const EventReading& reading, const ReminderRecord* existing) {
        ReminderRecord r = reading.record;
        if (existing) {
            r.id = existing->id;
            r.popup = existing->popup;
            r.fontName = existing->fontName;
            r.fontSize = existing->fontSize;
            r.textColour = existing->textColour;
            r.backgroundColour = existing->backgroundColour;
            r.bold = existing->bold;
            r.italic = existing->italic;
            r.underline = existing->underline;
            r.playSound = existing->playSound;
            r.soundFile = existing->soundFile;
        }
        const EventActions kept = ActionFromServer(reading.actions, existing);
        r.action = static_cast<std::uint8_t>(kept.action);
        r.confirm = static_cast<std::uint8_t>(kept.confirm);
        r.programPath = kept.programPath;
        // Without its action a reminder must show itself, or it would do nothing at all.
        if (r.action == kActionNone) r.popup = 1;
        Group group;
        const bool stored = existing ? UpdateReminder(r) == 1 : AddReminder(r) == 1;
        if (!stored || !SetState(r.id, reading.uid, object.href, object.etag, object.data, SyncMark(r))) {
            return LocalFailure("the reminder could not be stored");
        }
        return group.Done(true);
    }

    // Ours, changed on both sides or changed here and deleted there, kept as a new reminder.
    bool KeepCopy(const ReminderRecord& local) {
        ReminderRecord copy = local;
        const std::size_t room = kReminderSubjectBytes - std::strlen(kConflictCopySuffix);
        copy.subject = TruncateGbk(local.subject, room) + kConflictCopySuffix;
        if (AddReminder(copy) != 1) return LocalFailure("the conflict copy could not be stored");
        ++outcome_.counts.conflicts;
        return true;
    }

    bool ForgetGone(const std::string& href) { return ExecuteStatement(kForgetGoneStatement, {href}) == 1; }

    bool DeleteHere(std::int32_t id, const std::string& href) {
        Group group;
        if (DeleteReminder(id) != 1 || !ForgetGone(href)) return LocalFailure("the reminder could not be deleted");
        return group.Done(true);
    }

    bool SyncKnown(const SyncRow& row) {
        const std::string key = HrefKey(row.href);
        ReminderRecord local;
        const std::string stamp = RowStamp(row.id);
        if (!LoadReminder(row.id, &local)) return true;  // gone meanwhile: its tombstone speaks
        const bool changedHere = SyncMark(local) != row.mark;
        const auto found = server_.find(key);
        if (found == server_.end()) {
            Group group;
            if (!AsRead(row.id, stamp)) return true;
            if (changedHere && !KeepCopy(local)) return false;
            if (!DeleteHere(row.id, row.href)) return false;
            ++outcome_.counts.deleted;
            return group.Done(true);
        }
        matched_.insert(key);
        const DavObject& object = found->second;
        const bool changedThere = object.etag != row.etag || row.etag.empty();
        const EventReading agreed = ReadObject(row.ical, now_);
        if (changedThere) {
            const EventReading reading = ReadObject(object.data, now_);
            if (!reading.refusal.empty()) return true;  // left alone until it can be read
            Group group;
            if (!AsRead(row.id, stamp)) return true;
            if (changedHere && !agreed.readOnly && !KeepCopy(local)) return false;
            if (!Take(object, reading, &local)) return false;
            ++outcome_.counts.received;
            return group.Done(true);
        }
        if (!changedHere) return RefreshReadOnly(row, local, agreed, stamp);
        if (!agreed.refusal.empty()) return true;
        if (agreed.readOnly) {
            // Not ours to change: the server's copy comes back.
            Group group;
            if (!AsRead(row.id, stamp)) return true;
            if (!Take(object, agreed, &local)) return false;
            ++outcome_.counts.received;
            return group.Done(true);
        }
        return SendChange(row, local, agreed, stamp);
    }

    // A rule kept read-only moves on to its next occurrence at each sync.
    bool RefreshReadOnly(const SyncRow& row, ReminderRecord& local, const EventReading& agreed, const std::string& stamp) {
        if (!agreed.readOnly || !agreed.refusal.empty()) return true;
        const ReminderRecord& next = agreed.record;
        if (local.alarmTime == next.alarmTime && local.enabled == next.enabled) return true;
        local.alarmTime = next.alarmTime;
        local.enabled = next.enabled;
        local.endTime = next.endTime;
        local.year = next.year;
        local.month = next.month;
        local.day = next.day;
        local.timeOfDay = next.timeOfDay;
        Group group;
        if (!AsRead(row.id, stamp)) return true;
        if (UpdateReminder(local) != 1 || !SetState(row.id, row.uid, row.href, row.etag, row.ical, SyncMark(local))) {
            return LocalFailure("the reminder could not be stored");
        }
        return group.Done(true);
    }

    bool SendChange(const SyncRow& row, const ReminderRecord& local, const EventReading& agreed, const std::string& stamp) {
        const std::string uid = row.uid.empty() ? agreed.uid : row.uid;
        const std::string text = WriteEvent(local, uid, row.ical, &agreed, MarkAction(row.mark), now_);
        std::string etag;
        switch (client_.PutObject(Url(row.href), text, row.etag, &etag)) {
            case DavWrite::kDone:
                if (!SetState(row.id, uid, row.href, etag, text, SyncMark(local))) return LocalFailure("the sync state could not be stored");
                ++outcome_.counts.sent;
                return true;
            case DavWrite::kChanged: {
                // Changed there since the listing: as a change on both sides.
                DavObject object;
                if (!client_.GetObject(Url(row.href), &object)) return false;
                object.href = row.href;
                const EventReading reading = ReadObject(object.data, now_);
                if (!reading.refusal.empty()) return true;
                Group group;
                if (!AsRead(row.id, stamp)) return true;
                if (!KeepCopy(local) || !Take(object, reading, &local)) return false;
                ++outcome_.counts.received;
                return group.Done(true);
            }
            case DavWrite::kFailed: return false;
        }
        return false;
    }

    bool SyncGone(const GoneRow& gone) {
        const std::string key = HrefKey(gone.href);
        const auto found = server_.find(key);
        if (found == server_.end()) return ForgetGone(gone.href) || LocalFailure("the deletion could not be forgotten");
        matched_.insert(key);
        const DavObject& object = found->second;
        if (object.etag == gone.etag && !gone.etag.empty()) {
            switch (client_.DeleteObject(Url(gone.href), gone.etag)) {
                case DavWrite::kDone:
                    ++outcome_.counts.deleted;
                    return ForgetGone(gone.href) || LocalFailure("the deletion could not be forgotten");
                case DavWrite::kChanged: break;  // changed there meanwhile: it comes back below
                case DavWrite::kFailed: return false;
            }
        }
        // Changed there after it was deleted here: the server's copy wins and comes back.
        DavObject current = object;
        if (object.etag == gone.etag && !client_.GetObject(Url(gone.href), &current)) return false;
        current.href = gone.href;
        const EventReading reading = ReadObject(current.data, now_);
        Group group;
        if (!ForgetGone(gone.href)) return LocalFailure("the deletion could not be forgotten");
        if (reading.refusal.empty()) {
            if (!Take(current, reading, nullptr)) return false;
            ++outcome_.counts.received;
        }
        return group.Done(true);
    }

    void TakeNew(const DavObject& object) {
        const EventReading reading = ReadObject(object.data, now_);
        if (!reading.refusal.empty()) return;  // not a reminder; nothing here to keep
        // A reminder that has the UID but no server name yet (imported, or synced with another
        // calendar before) becomes that object.
        for (const SyncRow& row : ReadRows()) {
            if (row.uid != reading.uid || !row.href.empty()) continue;
            ReminderRecord local;
            const std::string stamp = RowStamp(row.id);
            if (!LoadReminder(row.id, &local)) break;
            Group group;
            if (AsRead(row.id, stamp) && Take(object, reading, &local)) {
                ++outcome_.counts.received;
                group.Done(true);
            }
            return;
        }
        if (Take(object, reading, nullptr)) ++outcome_.counts.received;
    }

    bool SendNew(const SyncRow& row) {
        ReminderRecord local;
        const std::string stamp = RowStamp(row.id);
        if (!LoadReminder(row.id, &local)) return true;
        const std::string uid = row.uid.empty() ? NewEventUid() : row.uid;
        const std::string href = HrefKey(calendar_) + EventObjectName(uid);
        std::string text;
        if (!row.ical.empty()) {
            // An imported event goes up as it came, with what changed here since.
            const EventReading agreed = ReadObject(row.ical, now_);
            text = agreed.readOnly ? row.ical : WriteEvent(local, uid, row.ical, &agreed, kActionNone, now_);
        } else {
            text = WriteEvent(local, uid, std::string(), nullptr, kActionNone, now_);
        }
        std::string etag;
        switch (client_.PutObject(Url(href), text, std::string(), &etag)) {
            case DavWrite::kDone:
                if (!SetState(row.id, uid, href, etag, text, SyncMark(local))) return LocalFailure("the sync state could not be stored");
                ++outcome_.counts.sent;
                return true;
            case DavWrite::kChanged: {
                // The name is taken: an earlier sync wrote it and lost the answer.
                DavObject object;
                if (!client_.GetObject(Url(href), &object)) return false;
                object.href = href;
                const EventReading reading = ReadObject(object.data, now_);
                if (!reading.refusal.empty()) return true;
                Group group;
                if (!AsRead(row.id, stamp)) return true;
                if (!Take(object, reading, &local)) return false;
                ++outcome_.counts.received;
                return group.Done(true);
            }
            case DavWrite::kFailed: return false;
        }
        return false;
    }

    CalDavClient client_;
    TimeValue now_;
    std::string calendar_;
    std::map<std::string, DavObject> server_;
    std::set<std::string> matched_;
    SyncOutcome outcome_;
    std::string home_;  // the collection the calendar is in
};

}  // namespace

SyncOutcome SyncReminders(HttpTransport& transport, const SyncAccount& account, TimeValue now,
                          const std::vector<ExportEvent>* festivals) {
    Syncer syncer(transport, now);
    return syncer.Run(account, festivals);
}

std::string SyncSummary(const SyncCounts& c) {
    return "sent " + std::to_string(c.sent) + ", received " + std::to_string(c.received) + ", deleted " +
           std::to_string(c.deleted) + ", conflicts " + std::to_string(c.conflicts);
}

std::string FestivalSummary(const FestivalUploadCounts& c) {
    return "festivals: sent " + std::to_string(c.sent) + ", deleted " + std::to_string(c.deleted);
}

std::vector<std::pair<std::int32_t, std::string>> ConflictCopies() {
    std::vector<std::pair<std::int32_t, std::string>> copies;
    SqlTable t;
    if (!QueryTable("SELECT r_id,r_subject FROM reminder ORDER BY r_id", {}, &t)) return copies;
    const std::string suffix = kConflictCopySuffix;
    for (int i = 0; i < t.rows(); ++i) {
        const std::string subject = t.TextField(i, 1, kReminderSubjectBytes);
        if (subject.size() >= suffix.size() && subject.compare(subject.size() - suffix.size(), suffix.size(), suffix) == 0) {
            copies.emplace_back(t.As<std::int32_t>(i, 0), subject);
        }
    }
    return copies;
}

bool ReadLastSync(TimeValue* when, std::string* result) {
    *when = 0;
    result->clear();
    SqlTable t;
    if (!QueryTable("SELECT a_lastsync,a_result FROM syncaccount", {}, &t) || t.rows() == 0) return false;
    *when = t.Int64(0, 0);
    *result = t.Text(0, 1);
    return true;
}

bool ImportCalendar(const std::string& text, TimeValue now, ImportOutcome* outcome, std::string* error) {
    *outcome = ImportOutcome();
    std::vector<EventReading> events;
    if (!ReadCalendar(text, now, &events, error)) return false;
    std::set<std::string> known;
    for (const SyncRow& row : ReadRows()) {
        if (!row.uid.empty()) known.insert(row.uid);
    }
    if (ExecuteStatement("BEGIN") != 1) {
        *error = "the database cannot be written: " + MainDatabase().LastError();
        return false;
    }
    bool ok = true;
    for (EventReading& e : events) {
        const std::string name = GbkToUtf8(e.record.subject) + " (" + (e.uid.empty() ? "no UID" : e.uid) + ")";
        if (!e.refusal.empty()) {
            outcome->refused.push_back(name + ": " + e.refusal);
            continue;
        }
        if (known.count(e.uid)) {
            ++outcome->skipped;
            continue;
        }
        ReminderRecord r = e.record;
        r.action = kActionNone;  // an action comes from this machine's user only
        r.popup = 1;
        if (AddReminder(r) != 1 || !SetState(r.id, e.uid, std::string(), std::string(), e.source, std::string())) {
            ok = false;
            break;
        }
        known.insert(e.uid);
        ++outcome->imported;
    }
    if (!ok || ExecuteStatement("COMMIT") != 1) {
        *error = "the database refused the import, nothing was imported: " + MainDatabase().LastError();
        ExecuteStatement("ROLLBACK");
        LoadReminders();  // the summaries of the rows that were taken back
        *outcome = ImportOutcome();
        return false;
    }
    return true;
}

}  // namespace rilo
