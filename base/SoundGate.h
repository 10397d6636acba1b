// The one sound channel that the alarm and the speaking clock share: PlaySound plays one sound
// per process, so a spoken word would end the alarm's loop for good. The alarm window says while
// its sound loops; the speaking clock stays silent meanwhile.
#pragma once

#include <atomic>

namespace rilo {

inline std::atomic<bool>& AlarmSoundFlag() {
    static std::atomic<bool> playing{false};
    return playing;
}
inline void SetAlarmSoundPlaying(bool playing) { AlarmSoundFlag().store(playing); }
inline bool AlarmSoundPlaying() { return AlarmSoundFlag().load(); }

}  // namespace rilo
