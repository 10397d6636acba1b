#include "timeservices/SpeechWords.h"

#include <iterator>

namespace rilo {

namespace {
SpeechWordTable g_words;
}  // namespace

void BuildSpeechWords() {
    SpeechWordTable t;
    for (int i = 0; i < 10; ++i) t.numbers[i] = std::to_string(i) + ".wav";
    for (int i = 1; i <= 5; ++i) t.numbers[9 + i] = std::to_string(i * 10) + ".wav";
    t.two = "two.wav";
    t.chime = "chime.wav";
    t.nowTime = "nowtime.wav";
    t.point = "point.wav";
    t.minute = "minute.wav";
    t.weeHour = "weehour.wav";
    t.morning = "morning.wav";
    t.forenoon = "forenoon.wav";
    t.noon = "noon.wav";
    t.afternoon = "afternoon.wav";
    t.evening = "evening.wav";
    t.night = "night.wav";
    g_words = t;
}

const SpeechWordTable& SpeechWords() { return g_words; }

std::vector<std::string> AllSpeechWordFiles() {
    const SpeechWordTable& t = g_words;
    std::vector<std::string> files(std::begin(t.numbers), std::end(t.numbers));
    files.insert(files.end(), {t.two, t.chime, t.nowTime, t.point, t.minute, t.weeHour, t.morning, t.forenoon,
                               t.noon, t.afternoon, t.evening, t.night});
    return files;
}

void AppendNumberWords(SpeechSequence* sequence, int n, bool leadingZero) {
    if (n < 0 || n > 59) return;
    const int tens = n / 10, units = n % 10;
    if (tens > 0) {
        sequence->push_back(g_words.numbers[9 + tens]);
    } else if (leadingZero) {
        sequence->push_back(g_words.numbers[0]);
    }
    if (units > 0) sequence->push_back(g_words.numbers[units]);
}

namespace {
const std::string& PartOfDay(int hour) {
    const SpeechWordTable& t = g_words;
    if (hour >= 3 && hour <= 5) return t.weeHour;
    if (hour >= 6 && hour <= 8) return t.morning;
    if (hour >= 9 && hour <= 11) return t.forenoon;
    if (hour == 12) return t.noon;
    if (hour >= 13 && hour <= 18) return t.afternoon;
    if (hour >= 19 && hour <= 22) return t.evening;
    return t.night;
}
}  // namespace

SpeechSequence SpeechSequenceFor(int hour, int minute, bool twelveHour) {
    const SpeechWordTable& t = g_words;
    SpeechSequence s{t.chime, t.nowTime};
    int spoken = hour;
    if (twelveHour) {
        s.push_back(PartOfDay(hour));
        spoken = hour > 12 ? hour - 12 : hour == 0 ? 12 : hour;
    }
    if (spoken == 2) {
        s.push_back(t.two);
    } else {
        // Only hour 0 of the 24-hour form reaches here as 0; it says 「零点」.
        AppendNumberWords(&s, spoken, spoken == 0);
    }
    s.push_back(t.point);
    if (minute > 0) {
        AppendNumberWords(&s, minute, true);
        s.push_back(t.minute);
    }
    return s;
}

}  // namespace rilo
