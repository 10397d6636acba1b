// rilocal's command line: any arguments end in its output or in a message, exit code 0 or 2,
// in UTF-8.
#include <vector>

#include "calendar/LunarCalendar.h"
#include "cli/Rilocal.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/Utf8.h"

namespace {

// A dump of a few thousand days is as good as one of the whole range, and far quicker.
bool LongDump(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i + 2 < args.size(); ++i) {
        rilo::CliDate from, to;
        if (args[i] == "dump" && rilo::ParseIsoDate(args[i + 1], &from) && rilo::ParseIsoDate(args[i + 2], &to) &&
            rilo::DaysFromCivil(to.year, to.month, to.day) - rilo::DaysFromCivil(from.year, from.month, from.day) > 3000) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rilo::fuzz::FuzzInput input(data, size);
    rilo::CliOptions options;
    options.today.year = static_cast<int>(input.Range(1850, 2150));
    options.today.month = static_cast<int>(input.Range(1, 12));
    options.today.day = static_cast<int>(input.Range(1, rilo::DaysInMonth(options.today.year, options.today.month)));
    options.color = input.Byte() & 1;
    // Arguments are separated by NUL bytes, as in a process's argument block.
    std::vector<std::string> args;
    const std::string rest = input.Rest();
    for (std::size_t start = 0; start <= rest.size() && args.size() < 8;) {
        const std::size_t end = std::min(rest.find('\0', start), rest.size());
        args.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    if (rest.empty()) args.clear();
    // A database is the other fuzz target's; this one touches no file.
    for (const std::string& a : args) {
        if (a == "--db") return 0;
    }
    if (LongDump(args)) return 0;

    const rilo::CliResult r = rilo::RunRilocal(args, options);
    FUZZ_CHECK(r.exitCode == 0 || r.exitCode == 2);
    FUZZ_CHECK(r.exitCode == 0 || (r.out.empty() && !r.err.empty()));
    FUZZ_CHECK(rilo::fuzz::IsUtf8(r.out));
    // A message may quote an argument as it came.
    bool utf8Arguments = true;
    for (const std::string& a : args) utf8Arguments = utf8Arguments && rilo::fuzz::IsUtf8(a);
    FUZZ_CHECK(!utf8Arguments || rilo::fuzz::IsUtf8(r.err));
    return 0;
}
