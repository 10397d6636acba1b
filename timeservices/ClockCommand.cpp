#include "timeservices/ClockCommand.h"

#include "base/TextCodec.h"

namespace rilo {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::int64_t Magnitude(std::int64_t v) { return v < 0 ? -v : v; }

}  // namespace

std::string SetTimeCommandLine(std::int64_t offsetMs) {
    return std::string(kSetTimeSwitch) + " " + std::to_string(offsetMs);
}

bool IsSetTimeCommandLine(const std::string& commandLine) {
    const std::string text = TrimSpaces(commandLine);
    const std::size_t n = sizeof kSetTimeSwitch - 1;
    return text.compare(0, n, kSetTimeSwitch) == 0 && (text.size() == n || IsSpace(text[n]));
}

bool ParseSetTimeCommandLine(const std::string& commandLine, std::int64_t* offsetMs) {
    if (!IsSetTimeCommandLine(commandLine)) return false;
    const std::string offset = TrimSpaces(TrimSpaces(commandLine).substr(sizeof kSetTimeSwitch - 1));
    std::size_t at = 0;
    const bool negative = !offset.empty() && offset[0] == '-';
    if (!offset.empty() && (offset[0] == '-' || offset[0] == '+')) at = 1;
    if (at == offset.size()) return false;
    std::int64_t value = 0;
    for (; at < offset.size(); ++at) {
        const char c = offset[at];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > kLargestClockShiftMs) return false;  // checked at each digit: never overflows
    }
    *offsetMs = negative ? -value : value;
    return true;
}

bool ShouldTellClockOffset(const SyncReport& report, TimeValue now, TimeValue lastTold) {
    const bool leftAlone = report.outcome == SyncOutcome::TooFar || report.outcome == SyncOutcome::ClockRefused;
    if (!leftAlone || Magnitude(report.offsetMs) <= kToldClockOffsetMs) return false;
    return lastTold == 0 || now - lastTold >= kClockOffsetTellInterval || now < lastTold;
}

std::string ClockOffsetBalloonText(const SyncReport& report) {
    const std::int64_t seconds = (Magnitude(report.offsetMs) + 500) / 1000;
    return std::string("电脑时钟比时间服务器") + (report.offsetMs > 0 ? "慢" : "快") + std::to_string(seconds) +
           "秒, 请在[时间日期设置]中同步时间";
}

}  // namespace rilo
