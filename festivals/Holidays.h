// The official holidays and make-up workdays: the arrangement built into the program, or a
// newer one the user placed beside it as holidays.txt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rilo {

enum class HolidayKind : std::uint8_t {
    kNone = 0,
    kRest,  // 休: a day off
    kWork,  // 班: a weekend day worked to make up for one
};

// The latest year of an arrangement and the date of its notice.
struct HolidayVersion {
    int year = 0;
    int noticeDate = 0;  // yyyymmdd
};
// True when `a` is a later arrangement than `b`.
bool IsNewerHolidayVersion(const HolidayVersion& a, const HolidayVersion& b);

struct HolidayDay {
    HolidayKind kind = HolidayKind::kNone;
    std::string name;  // GBK, "春节"
    // A day of a year past the arrangement: its year, whose holidays are not known yet.
    int unpublishedYear = 0;
};

class HolidayArrangement {
public:
    // Parses the whole UTF-8 text (see data/holidays/holidays.txt); any malformed line refuses
    // it, leaving this unchanged, with the line number (0: the file as a whole) and a reason (GBK).
    bool Parse(const std::string& utf8, int* errorLine, std::string* reason);

    const HolidayVersion& version() const { return version_; }
    std::size_t size() const { return days_.size(); }
    // kNone for an ordinary day.
    HolidayDay Find(int year, int month, int day) const;

private:
    struct Entry {
        int date;  // yyyymmdd
        HolidayDay day;
    };
    HolidayVersion version_;
    std::vector<Entry> days_;  // by date
};

// The arrangement of the run: the built-in one until a newer file is loaded.
const HolidayArrangement& Holidays();
// The text the build took from data/holidays/holidays.txt.
const char* DeliveredHolidayText();
// Goes back to the built-in arrangement.
void UseDeliveredHolidays();

struct HolidayLoad {
    bool usedFile = false;  // the file parsed and is newer than the built-in arrangement
    bool damaged = false;   // present but refused; `message` says why (GBK)
    std::string message;
};
// Reads the file and uses it when it parses and is newer; a missing file is no error. The
// built-in arrangement stays in use otherwise.
HolidayLoad LoadHolidays(const std::filesystem::path& file);
// The same for text already read.
HolidayLoad ChooseHolidays(const std::string& utf8);

// The day's holiday as the run's arrangement has it; past its last year the day is marked
// unpublished (kind kNone).
HolidayDay DayHoliday(int year, int month, int day);
// The words a day text shows: "春节假期", "春节调休上班", "2027年的节假日安排尚未发布", "" for an
// ordinary day.
std::string HolidayText(const HolidayDay& holiday);
// The badge of the month grids: "休", "班" or "".
std::string HolidayBadge(HolidayKind kind);

// The colours the day texts and the month grid give them (0x00BBGGRR).
constexpr std::uint32_t kHolidayRestColour = 0x0000FF;  // red
constexpr std::uint32_t kHolidayWorkColour = 0x808080;  // grey

}  // namespace rilo
