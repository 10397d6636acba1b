#include "widgets/DesktopWidget.h"

#include <cstdio>

namespace rilo {

std::string FormatWindowPositionString(const WindowPositionFields& f) {
    char text[128];
    std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d", f.flags, f.showCommand, f.minX, f.minY, f.maxX,
                  f.maxY, f.left, f.top);
    return text;
}

bool ParseWindowPositionString(const std::string& text, WindowPositionFields* fields) {
    WindowPositionFields read;
    if (std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d", &read.flags, &read.showCommand, &read.minX, &read.minY,
                    &read.maxX, &read.maxY, &read.left, &read.top) != 8) {
        return false;
    }
    *fields = read;
    return true;
}

int WidgetTransparencyLevel(int level) { return level < 0 || level > 9 ? 0 : level; }

int WidgetAlpha(int level) { return (10 - WidgetTransparencyLevel(level)) * 255 / 10; }

}  // namespace rilo
