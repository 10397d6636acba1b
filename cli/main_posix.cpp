// rilocal on Linux: UTF-8 to the terminal, colours only on a terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "cli/Rilocal.h"
#include "sync/CurlTransport.h"

int main(int argc, char** argv) {
    rilo::CliOptions options;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    options.today = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    options.version = RILO_PROGRAM_VERSION;
    // NO_COLOR counts when it is set to anything but the empty string.
    const char* noColor = std::getenv("NO_COLOR");
    options.color = isatty(STDOUT_FILENO) && (noColor == nullptr || *noColor == '\0');
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) options.holidayFile = exe.parent_path() / "holidays.txt";
    options.transport = [](const rilo::HttpCredentials& credentials, long seconds) {
        rilo::HttpTimeouts timeouts;
        timeouts.connectSeconds = seconds;
        timeouts.stallSeconds = seconds;
        return rilo::MakeCurlTransport(credentials, timeouts);
    };

    options.write = [](const std::string& text) {
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    };

    const rilo::CliResult result = rilo::RunRilocal(std::vector<std::string>(argv + 1, argv + argc), options);
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    if (std::fwrite(result.out.data(), 1, result.out.size(), stdout) != result.out.size() ||
        std::fflush(stdout) != 0) {
        std::perror("rilocal: writing the output");
        return 1;
    }
    return result.exitCode;
}
