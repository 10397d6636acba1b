// Any bytes as a zone's registry values (the "TZI" blob and the three names), and any table of
// such zones: the blob is read only at exactly 44 bytes, the names keep to their fields without
// half a character, the sort is by bias, furthest west first and stable, and the present zone's
// entry is one of the table's or none.
#include <string>
#include <vector>

#include "base/TextCodec.h"
#include "tests/fuzz/FuzzInput.h"
#include "timeservices/TimeZones.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rilo;
    fuzz::FuzzInput in(data, size);
    std::vector<TimeZoneEntry> zones;
    const int count = static_cast<int>(in.Range(0, 12));
    for (int i = 0; i < count; ++i) {
        const std::size_t length = static_cast<std::size_t>(in.Range(40, 48));
        std::vector<std::uint8_t> blob(length);
        for (std::uint8_t& b : blob) b = in.Byte();
        TimeZoneEntry zone;
        zone.keyName = std::to_string(i);  // the registry's order, to check the sort by
        const bool read = ReadTzi(blob.data(), blob.size(), &zone);
        FUZZ_CHECK(read == (length == kTziBytes));
        if (!read) continue;
        FUZZ_CHECK(zone.standardDate.month == (blob[14] | blob[15] << 8));
        const std::string display = in.Text(255), standard = in.Text(255), daylight = in.Text(255);
        SetZoneTexts(&zone, display, standard, daylight);
        FUZZ_CHECK(zone.displayName.size() < kZoneDisplayBytes && zone.standardName.size() < kZoneNameBytes &&
                   zone.daylightName.size() < kZoneNameBytes);
        FUZZ_CHECK(display.compare(0, zone.displayName.size(), zone.displayName) == 0);
        FUZZ_CHECK(zone.displayName.size() == GbkPrefixLength(display, kZoneDisplayBytes - 1));
        zones.push_back(zone);
    }
    std::vector<TimeZoneEntry> sorted = zones;
    SortTimeZones(&sorted);
    FUZZ_CHECK(sorted.size() == zones.size());
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        FUZZ_CHECK(sorted[i - 1].bias >= sorted[i].bias);
        if (sorted[i - 1].bias == sorted[i].bias) {
            FUZZ_CHECK(std::stoi(sorted[i - 1].keyName) < std::stoi(sorted[i].keyName));
        }
    }
    const std::int32_t bias = static_cast<std::int32_t>(in.Bits(4));
    const int found = FindCurrentZone(sorted, bias, in.Text(40), in.Text(8));
    FUZZ_CHECK(found >= -1 && found < static_cast<int>(sorted.size()));
    return 0;
}
