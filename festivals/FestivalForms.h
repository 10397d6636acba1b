// What the festival list and editor show and decide, without a window: the list's texts, the
// editor's choices and the rules between stored values and list positions, the checks on save,
// and the store calls behind the dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "festivals/Festivals.h"

namespace rilo {

constexpr std::size_t kFestivalNameInputBytes = 14;  // seven Chinese characters
constexpr int kLastBeginYear = 9999;
constexpr std::uint32_t kNewFestivalColour = 0xFF0000;  // blue, as 0x00BBGGRR

// ---- the list -----------------------------------------------------------------------------

std::string FestivalTypeText(int type);  // "阳历", "农历", "星期"; "" for another type
// 「阳历 05 月 01 日」, 「农历 12 月 最后一天」, 「每年 03 月 倒数第 2 个星期一」.
std::string FestivalDateText(const FestivalRecord& record);
// One row's cells in column order: the hidden column (empty), name, begin year, mode, date,
// priority and "有效"/"无效".
std::vector<std::string> FestivalListCells(const FestivalRecord& record);

// ---- the editor's lists and their positions -------------------------------------------------

std::vector<std::string> FestivalMonthChoices();  // 「1月」 ... 「12月」
// Gregorian 「1日」 ... 「31日」; lunar 「1日」 ... 「30日」 and "最后一天" (day 0) last.
std::vector<std::string> FestivalDayChoices(int type);
std::vector<std::string> FestivalWeekNumberChoices();  // "第1个" ... "第4个", "倒数第1个", "倒数第2个"
std::vector<std::string> FestivalPriorityChoices();    // "高", "中", "低"

// A stored value the list does not offer shows as the first entry.
int FestivalMonthIndex(int month);
int FestivalDayIndex(int type, int day);
int FestivalDayOfIndex(int type, int index);
int FestivalWeekNumberIndex(int weekNumber);
int FestivalWeekdayIndex(int weekday);
// Order 1 is "高", 5 "低", any other "中".
int PriorityIndexOfOrder(int order);
// The order a chosen priority stores: the stored order as long as its own entry is still
// chosen (an order of 0 or 2 survives a save), otherwise 1, 3 or 5.
std::uint8_t OrderOfPriorityIndex(int index, int storedOrder);

// ---- the editor's fields --------------------------------------------------------------------

// The fields as the editor's controls hold them: texts as typed, lists as positions.
struct FestivalForm {
    std::string name;
    int shown = 1;
    std::string beginYear;
    std::uint32_t colour = kNewFestivalColour;
    int monthIndex = 0;
    int dayIndex = 0;
    int weekNumberIndex = 0;
    int weekdayIndex = 0;
    int priorityIndex = 1;
};

// A festival the user has not filled in yet: shown, blue, from year 0, 1 month 1 day, the first
// Sunday, medium priority.
FestivalRecord NewFestivalRecord(int type);
FestivalForm FestivalFormOf(const FestivalRecord& record, int type);

// "" when the fields can be saved, otherwise the message that says what to mend.
std::string ValidateFestivalForm(const FestivalForm& form, int type);
// `previous` with the fields written over it; the type's unused fields keep their values.
// Only for a form that passed ValidateFestivalForm.
FestivalRecord FestivalFromForm(const FestivalForm& form, int type, const FestivalRecord& previous);

// ---- the store behind the dialogs -----------------------------------------------------------

// Each returns false with `error` set to the database's reason when the file refused the
// change; the collection then holds what the file holds.
bool StoreNewFestival(const FestivalRecord& record, std::int32_t* id, std::string* error);
// Writes `edited` to the row of its id; only then does the collection's record take it.
bool StoreEditedFestival(const FestivalRecord& edited, std::string* error);
bool RemoveFestival(std::int32_t id, std::string* error);

}  // namespace rilo
