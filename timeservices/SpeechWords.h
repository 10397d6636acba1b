// The speaking clock's words: which recorded word files say a time, in order.
#pragma once

#include <string>
#include <vector>

namespace rilo {

// File names in the program's "wav" folder, one spoken word each.
using SpeechSequence = std::vector<std::string>;

struct SpeechWordTable {
    std::string numbers[15];  // 0 ... 9, then the tens 10 ... 50
    std::string two;          // the hour two, said before the o'clock word
    std::string chime, nowTime, point, minute;
    std::string weeHour, morning, forenoon, noon, afternoon, evening, night;
};

// Filled once at start, before any announcement can begin.
void BuildSpeechWords();
const SpeechWordTable& SpeechWords();
// Every file of the table, for the build's check that the set is complete.
std::vector<std::string> AllSpeechWordFiles();

// 12 gives 10, 2; 30 gives 30; 7 with the leading zero gives 0, 7; 0 without it gives nothing.
void AppendNumberWords(SpeechSequence* sequence, int n, bool leadingZero);

// The announcement of hour 0 ... 23 and minute 0 ... 59. In 24-hour form hour 0 is spoken as
// 「零点」, not left out.
SpeechSequence SpeechSequenceFor(int hour, int minute, bool twelveHour);

}  // namespace rilo
