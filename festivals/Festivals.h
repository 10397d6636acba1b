// Festival records, their table and the rule that gives each day its festivals and solar term.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/RecordCollection.h"

namespace rilo {

enum FestivalType : std::uint8_t {
    kFestivalGregorian = 0,  // 阳历 month and day
    kFestivalLunar = 1,      // 农历 month and day; day 0 = the month's last day
    kFestivalWeekday = 2,    // 星期: the N-th (or N-th from last) weekday of a Gregorian month
};

// Week numbers of a weekday rule: 1 ... 4 count from the start of the month, these from its end.
constexpr std::uint8_t kLastWeekday = 5;
constexpr std::uint8_t kSecondToLastWeekday = 6;

// Priorities; smaller sorts first. A solar term sorts between medium and low.
constexpr std::uint8_t kOrderHigh = 1;
constexpr std::uint8_t kOrderMedium = 3;
constexpr std::uint8_t kOrderSolarTerm = 4;
constexpr std::uint8_t kOrderLow = 5;

constexpr std::uint32_t kSolarTermColour = 0x6400;  // red 0, green 100, blue 0
constexpr std::size_t kFestivalNameBytes = 29;      // GBK bytes

// One row of `festivals`. Integer columns are kept at these widths, as earlier releases did.
struct FestivalRecord {
    std::int32_t id = 0;
    std::uint32_t colour = 0;  // 0x00BBGGRR
    std::uint8_t type = 0;
    std::uint16_t beginYear = 0;  // first Gregorian year in which it applies
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t weekNumber = 0;
    std::uint8_t weekday = 0;  // 0 = Sunday
    std::uint8_t enabled = 0;
    std::uint8_t order = 0;
    std::string name;  // at most kFestivalNameBytes
};

struct FestivalItem {
    std::uint8_t order = 0;
    std::string name;
    std::uint32_t colour = 0;
};

// The festivals of the run, keyed by f_id.
RecordCollection<FestivalRecord>& Festivals();

// Empties the collection and fills it from the table; a failed query leaves it empty. Returns 1.
int LoadFestivals();
FestivalRecord* FindFestival(std::int32_t id);
// Inserts the row and hands the record, with its new id, to the collection. Returns the record
// as held by the collection, or nullptr when the insert failed (the record is then discarded).
FestivalRecord* AddFestival(std::unique_ptr<FestivalRecord> record);
// Writes every column of the record, changed in place or an edited copy; a stored copy replaces
// the record held under its id. 1 on success, 0 on failure (a copy then changes nothing held).
int UpdateFestival(FestivalRecord& record);
// Deletes the row and, on success, the record. 1 on success, 0 on failure.
int DeleteFestival(std::int32_t id);
void FreeFestivals();

// The shown festivals that fall on the day, sorted by order (equal orders by id): the records
// behind the day's list. Empty where GetDayFestivals is.
std::vector<const FestivalRecord*> FestivalsOnDay(int year, int month, int day);
// The day's festivals and solar term sorted by order (equal orders by id, the term last).
// Reads only the collection. Empty for an impossible date or a year outside 1 ... 9999.
std::vector<FestivalItem> GetDayFestivals(int year, int month, int day);
// The same, and the day's lunar label ("" outside the lunar table).
std::vector<FestivalItem> GetDayFestivals(int year, int month, int day, std::string* lunarLabel);

std::string FestivalPriorityText(int order);  // "高", "中" or "低"

}  // namespace rilo
