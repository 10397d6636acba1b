#include "timeservices/SpeakingClock_win.h"

#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <thread>

#include "base/SoundGate.h"
#include "ui/Files_win.h"
#include "ui/SystemActions_win.h"
#include "ui/WideText_win.h"

namespace rilo {

namespace {
std::atomic<bool> g_speaking{false};
}  // namespace

bool AnnouncementRunning() { return g_speaking.load(); }

void PlaySpeechSequence(const std::wstring& programDirectory, const SpeechSequence& sequence) {
    for (const std::string& word : sequence) {
        if (AlarmSoundPlaying()) return;
        const std::wstring path = programDirectory + L"wav\\" + Wide(word);
        if (!FileIsReadable(path)) continue;
        CurrentSystemActions().PlaySoundFile(path, SND_SYNC | SND_NODEFAULT);
    }
}

void StartTimeAnnouncement(const std::wstring& programDirectory, bool twelveHour) {
    if (AlarmSoundPlaying()) return;
    bool idle = false;
    if (!g_speaking.compare_exchange_strong(idle, true)) return;
    try {
        std::thread([programDirectory, twelveHour] {
            SYSTEMTIME now{};
            GetLocalTime(&now);
            PlaySpeechSequence(programDirectory, SpeechSequenceFor(now.wHour, now.wMinute, twelveHour));
            g_speaking.store(false);
        }).detach();
    } catch (...) {  // no thread to be had: this announcement is lost, the next may come
        g_speaking.store(false);
    }
}

}  // namespace rilo
