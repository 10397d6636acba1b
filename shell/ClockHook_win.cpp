#include "shell/ClockHook_win.h"

namespace rilo {

namespace {
NoClockHook g_noHook;
ClockHook* g_hook = &g_noHook;
}  // namespace

ClockHook& CurrentClockHook() { return *g_hook; }
void SetClockHook(ClockHook* hook) { g_hook = hook ? hook : &g_noHook; }

}  // namespace rilo
