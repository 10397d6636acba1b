// A damaged histoday.dll, as a download may bring one: the delivered file with bytes overwritten,
// its table dropped or made again with some of its columns, and rows of fuzzed values of any
// type and length, opened as the dialog opens it. Every query fails or answers, every text keeps
// to its limit, and the file is never changed.
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "lookup/History.h"
#include "store/Database.h"
#include "tests/fuzz/DamagedDatabase.h"

namespace {

using namespace rilo;

// The damaged file's bytes: worked on in memory, then written out whole.
std::string DamagedFile(fuzz::FuzzInput& in) {
    static const std::string delivered = fuzz::FileBytes(RILO_HISTORY_DB);
    const std::string image = fuzz::DamagedImage(delivered, in);
    Database db;
    FUZZ_CHECK(db.Open(":memory:"));
    fuzz::LoadImage(db, image);
    static const std::vector<fuzz::Table> tables = [] {
        Database clean;
        FUZZ_CHECK(clean.Open(":memory:"));
        fuzz::LoadImage(clean, delivered);
        return fuzz::TablesOf(clean);
    }();
    fuzz::DamageSchema(db, tables, in);
    fuzz::FillTables(db, tables, in);
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db.handle(), "main", &size, 0);
    if (!bytes) return image;  // too damaged to read back: the damaged bytes as they are
    std::string out(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    sqlite3_free(bytes);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    static const std::string path = "/tmp/rilo_fuzz_histoday_" + std::to_string(getpid()) + ".dll";
    const std::string file = DamagedFile(in);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    {
        HistoryDatabase history;
        if (history.Open(path)) {
            FUZZ_CHECK(history.CountAll() >= 0);
            const int month = static_cast<int>(in.Range(0, 13)), day = static_cast<int>(in.Range(0, 32));
            std::vector<HistoryEvent> events;
            const bool listed = history.EventsOfDay(month, day, &events);
            if (!listed) FUZZ_CHECK(events.empty());
            for (const HistoryEvent& e : events) {
                FUZZ_CHECK(e.title.size() <= kHistoryTitleBytes && e.title.find('\0') == std::string::npos);
                HistoryEventText(e);
                std::string content;
                if (!history.EventContent(e.id, &content)) FUZZ_CHECK(content.empty());
                FUZZ_CHECK(content.size() <= kHistoryContentBytes && content.find('\0') == std::string::npos);
            }
            std::string content;
            history.EventContent(static_cast<std::int32_t>(in.Bits(4)), &content);
            FUZZ_CHECK(content.size() <= kHistoryContentBytes);
        }
    }
    std::ifstream back(path, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
    FUZZ_CHECK(after == file);
    return 0;
}
