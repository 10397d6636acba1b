// Any text as the profile's TimeServers entry: every entry is either taken or refused and named,
// a taken one is a host name or dotted address with an optional port 1 ... 65535, and the list
// the program uses is never empty.
#include <string>
#include <vector>

#include "tests/fuzz/FuzzInput.h"
#include "timeservices/NetworkTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rilo;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> refused;
    const std::vector<std::string> taken = ParseTimeServers(text, &refused);
    std::size_t bytes = 0;
    for (const std::string& entry : taken) {
        FUZZ_CHECK(IsTimeServerName(entry));
        FUZZ_CHECK(entry.find_first_of(",; \t\r\n") == std::string::npos);
        const std::size_t colon = entry.rfind(':');
        if (colon != std::string::npos) {
            const unsigned long port = std::stoul(entry.substr(colon + 1));
            FUZZ_CHECK(port >= 1 && port <= 65535);
            FUZZ_CHECK(entry.find(':') == colon);
        }
        FUZZ_CHECK(entry.size() <= 253 + 6);
        bytes += entry.size();
    }
    for (const std::string& entry : refused) {
        FUZZ_CHECK(!entry.empty() && !IsTimeServerName(entry));
        bytes += entry.size();
    }
    // Nothing lost and nothing made up: the entries are the text less its separators.
    std::size_t separators = 0;
    for (const char c : text) separators += std::string(",; \t\r\n").find(c) != std::string::npos;
    FUZZ_CHECK(bytes + separators == text.size());

    const std::string message = BuildTimeServers(text);
    FUZZ_CHECK(message.empty() == refused.empty());
    FUZZ_CHECK(!TimeServers().empty());
    FUZZ_CHECK(taken.empty() ? TimeServers() == BuiltInTimeServers() : TimeServers() == taken);
    return 0;
}
