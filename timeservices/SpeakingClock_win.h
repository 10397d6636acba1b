// The speaking clock's announcements: one worker thread each, playing the word files of the
// program's "wav" folder one after the other through the system actions.
#pragma once

#include <string>

#include "timeservices/SpeechWords.h"

namespace rilo {

// Announces the present local time on a thread of its own and returns at once. A request
// while an announcement runs is dropped (two would cut each other's words), and nothing is
// said while the alarm's sound loops: a word would end that loop for good.
void StartTimeAnnouncement(const std::wstring& programDirectory, bool twelveHour);
bool AnnouncementRunning();

// Plays the words synchronously, in order. A word whose file cannot be read is skipped, never
// replaced by the system's default sound; the rest stops when the alarm starts its sound.
void PlaySpeechSequence(const std::wstring& programDirectory, const SpeechSequence& sequence);

}  // namespace rilo
