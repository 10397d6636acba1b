// The command-line calendar, independent of the console it writes to.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sync/Http.h"

namespace rilo {

struct CliDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

struct CliOptions {
    CliDate today;
    bool color = false;  // ANSI colours and today's mark, for a terminal
    std::string version;  // the program's, for --version
    // holidays.txt beside the executable: used when newer than the built-in arrangement.
    std::filesystem::path holidayFile;
    // The HTTP transport `sync` talks through, with the credentials and a time-out in seconds;
    // a build without one refuses the command.
    std::function<std::unique_ptr<HttpTransport>(const HttpCredentials&, long)> transport;
    // Where the output goes while a long command makes it, in whole lines (the whole-range dump
    // runs to tens of megabytes); unset, all of it is left in CliResult::out. A write that fails
    // ends the command with exit code 1.
    std::function<bool(const std::string&)> write;
};

struct CliResult {
    int exitCode = 0;  // 0 done, 1 sync failed, 2 bad input
    std::string out;   // UTF-8
    std::string err;   // UTF-8
};

// `args` are UTF-8 and exclude the program name.
CliResult RunRilocal(const std::vector<std::string>& args, const CliOptions& options);

// `sync` and `import`, the two commands that write the database; `args` as given to RunRilocal.
bool IsWritingCommand(const std::vector<std::string>& args);
CliResult RunWritingCommand(const std::vector<std::string>& args, const CliOptions& options);

// Strict YYYY-MM-DD (month and day may have one digit); false for anything else.
bool ParseIsoDate(const std::string& text, CliDate* date);

}  // namespace rilo
