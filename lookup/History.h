// This day in history: the events of the separate, read-only history database.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/Database.h"

namespace rilo {

// The file's name beside the program, as the program has always opened it.
constexpr const char* kHistoryFileName = "histoday.dll";

// The file comes from outside (a download): its texts are cut to these GBK lengths, its
// numbers read as the table's types would have them, whatever it holds.
constexpr std::size_t kHistoryTitleBytes = 255;
constexpr std::size_t kHistoryContentBytes = 64 * 1024;

struct HistoryEvent {
    std::int32_t id = 0;
    std::int32_t year = 0;
    std::string title;
};

// The history file on its own connection, opened read-only: nothing here ever creates or
// changes the file.
class HistoryDatabase {
public:
    // False, with nothing open, when the file is missing, is not a database or has no table
    // `histoday`.
    bool Open(const std::string& path);
    void Close() { db_.Close(); }
    bool IsOpen() const { return db_.IsOpen(); }

    // The number of all events; 0 when nothing is open or the query fails.
    int CountAll();
    // The events of a month and day of any year, by ascending year. False when nothing is open
    // or the query fails, with `events` emptied.
    bool EventsOfDay(int month, int day, std::vector<HistoryEvent>* events);
    // The description of one event; false (and "") when nothing is open, the query fails or the
    // event does not exist.
    bool EventContent(std::int32_t id, std::string* content);

private:
    Database db_;
};

// The list text of an event, "[%04d] %s" of year and title; a year before the common era
// (stored negative) as "[前551] %s".
std::string HistoryEventText(const HistoryEvent& event);
// The count label, "总共[%d] 当天[%d]".
std::string HistoryCountText(int total, int ofDay);
// Days the day list offers for a month 1 ... 12, of no particular year: February has 29.
// 0 outside 1 ... 12.
int HistoryDaysInMonth(int month);
// What the user reads when the file is missing or cannot be opened.
extern const char* const kHistoryMissingMessage;

}  // namespace rilo
