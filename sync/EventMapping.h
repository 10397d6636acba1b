// Reminders as iCalendar events (RFC 5545, through libical) and events as reminders.
//
// A reminder is one VEVENT with a DISPLAY alarm at its time. DTSTART and UNTIL are floating
// local times, as the reminder rules are. Our frequencies are RRULEs; a lunar yearly rule is
// the dates of its years through the lunar table as RDATEs, with the rule itself in
// X-RILO-LUNAR for the way back, since servers refuse RSCALE=CHINESE and clients ignore it.
// The computer actions travel in X-RILO-ACTION, X-RILO-CONFIRM and X-RILO-PROGRAM so that they
// survive a round trip, and are never taken from an event: see ActionFromServer.
//
// An event whose rule we cannot express (COUNT, BYSETPOS, EXDATE, exceptions, ...) comes in
// read-only as a one-time reminder at its next occurrence, and goes back to the server as it
// came. A change made here rewrites only the properties of the fields that changed, so what
// other programs wrote (locations, attendees, their alarms) stays.
#pragma once

#include <string>
#include <vector>

#include "base/Clock.h"
#include "reminders/Reminders.h"

namespace rilo {

struct EventActions {
    int action = kActionNone;
    int confirm = 0;
    std::string programPath;  // GBK
};

struct EventReading {
    std::string uid;
    std::string refusal;     // why the event cannot be a reminder; "" when it can
    ReminderRecord record;   // the mapped fields, with the editor's defaults for the others; no action
    bool readOnly = false;   // a rule we cannot express: the record holds its next occurrence
    EventActions actions;    // what the event carries in its X-RILO- properties
    std::string source;      // the event's own calendar text (its time zones, its exceptions)
};

// Every event of a calendar text, one reading per UID (a series with its exceptions is one).
// False with `error` when the text is not an iCalendar object at all.
bool ReadCalendar(const std::string& text, TimeValue now, std::vector<EventReading>* events, std::string* error);

// The calendar text of `local` as event `uid`. `base` is the server's copy as last agreed ("" for
// a new event) and `agreed` its reading; only the groups of fields that differ from it are
// rewritten. `agreedAction` is the action this machine had set when the copies last agreed.
std::string WriteEvent(const ReminderRecord& local, const std::string& uid, const std::string& base,
                       const EventReading* agreed, int agreedAction, TimeValue now);

// The action a reminder keeps when the server's event comes in: the one set on this machine
// (`local`, none for a new reminder) when the event still carries it, otherwise none. An action
// from another device is never taken.
EventActions ActionFromServer(const EventActions& remote, const ReminderRecord* local);

// What the sync compares to find a change made here: the fields an event carries (never the
// alarm that moves at each firing, nor the display style), with the action set here.
std::string SyncMark(const ReminderRecord& record);
int MarkAction(const std::string& mark);

// A new UID: 32 random hex digits "@rilocalendar".
std::string NewEventUid();

// The server name of a new event: our UIDs give their random part, others a hash when they
// hold characters a path would have to escape; ".ics" after it.
std::string EventObjectName(const std::string& uid);

// The end of a rule without an end: the last second of the lunar table's last full year.
TimeValue OpenEndTime();

}  // namespace rilo
