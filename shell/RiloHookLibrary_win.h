// The hook library RiloHook.dll in this process, as the ClockHook the shell calls.
#pragma once

#include "hook/RiloHook.h"
#include "shell/ClockHook_win.h"

namespace rilo {

class RiloHookLibrary : public ClockHook {
public:
    int Hook(HWND mainWindow, HWND clockWindow) override { return Rilo_Hook(mainWindow, clockWindow); }
    int UnHook() override { return Rilo_UnHook(); }
    void SetColor(unsigned long dateMode, int useThemeColor, unsigned long timeColor, unsigned long weekColor,
                  unsigned long dateColor) override {
        Rilo_SetColor(dateMode, useThemeColor, timeColor, weekColor, dateColor);
    }
    void SetLunarString(const char* gbk) override { Rilo_SetLunarString(gbk); }
    void SetTime12(int use12Hour) override { Rilo_SetTime12(use12Hour); }
};

}  // namespace rilo
