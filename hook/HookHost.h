// How the program and the hook's host process talk. A 64-bit shell takes only a 64-bit library,
// so RiloHook64.exe loads RiloHook64.dll and hooks the clock in the program's place:
//
//   RiloHook64.exe MAIN CLOCK PROGRAM READY STOP
//
// five unsigned decimal numbers, each a handle's 32 significant bits: the program's main window,
// the taskbar clock, and handles the host inherits: the program's process, an event the host
// sets once the clock is taken over, and an event the program sets to have it given back. The
// host gives the clock back and ends when STOP is set or the program's process ends, whichever
// comes first.
//
//   RiloHook64.exe /unhook
//
// gives back the clock the shared state names (a host that was ended before it could).
#pragma once

namespace rilohook {

constexpr wchar_t kHostUnhookOption[] = L"/unhook";
constexpr int kHostArguments = 5;

// Exit codes of the host.
constexpr unsigned kHostGaveBack = 0;      // the clock's own procedure is back
constexpr unsigned kHostNotHooked = 2;     // the clock could not be taken over
constexpr unsigned kHostStillHooked = 3;   // removal left the library in place (see Rilo_UnHook)
constexpr unsigned kHostBadArguments = 4;

}  // namespace rilohook
