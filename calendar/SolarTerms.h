// Solar terms, the sexagenary year name, the zodiac animal and the constellation of a day.
#pragma once

#include <cstdint>
#include <string>

namespace rilo {

// Day of the month (China Standard Time) on which term `index` (0 = 小寒 ... 23 = 冬至)
// falls in `year`; 0 for an index outside 0 ... 23 or a year outside 1 ... 9999. 1900-2100
// come from the astronomical table; other years from the mean-year model.
int SolarTermDay(int year, int index);
// Solar-term number 1 ... 24 falling on the date, else 0.
int SolarTermOfDay(int year, int month, int day);
std::string SolarTermName(int number);  // "" outside 1 ... 24

// Minutes since 1970-01-01 00:00 China Standard Time of the instant term `index` falls in
// `year`, cut to the minute; 1900-2100 from the astronomical table, other years from the
// mean-year model (whose UTC day is then read at UTC+8). 0 for an index outside 0 ... 23 or a
// year outside 1 ... 9999.
std::int64_t SolarTermInstant(int year, int index);
// Minute of the day (0 ... 1439, China Standard Time) of that instant.
int SolarTermMinute(int year, int index);

// The mean-year model (a fixed tropical year from the 小寒 of 1900), as a UTC date.
int MeanModelSolarTermDay(int year, int index);

std::string YearStemBranch(int year);  // 1984 → 「甲子」
std::string YearAnimal(int year);      // 1984 → "鼠"
std::string ConstellationOf(int month, int day);  // "" for an impossible date
int ConstellationIndex(int month, int day);       // into ConstellationNames; -1 for an impossible date

}  // namespace rilo
