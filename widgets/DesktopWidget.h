// What the two desktop widgets share: their placement text in the profile and the transparency
// steps of their menus.
#pragma once

#include <string>

namespace rilo {

// The eight fields of a window placement kept in the profile: "%u,%u,%d,%d,%d,%d,%d,%d".
struct WindowPositionFields {
    unsigned flags = 0;
    unsigned showCommand = 0;
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;
    int left = 0;
    int top = 0;
};
std::string FormatWindowPositionString(const WindowPositionFields& fields);
// False unless all eight fields are read.
bool ParseWindowPositionString(const std::string& text, WindowPositionFields* fields);

// A transparency step n stands for n x 10 percent; steps outside 0 ... 9 count as 0.
int WidgetTransparencyLevel(int level);
// Alpha of the layered window: (10 - n) x 255 / 10.
int WidgetAlpha(int level);

}  // namespace rilo
