// A delivered database file made worse as a fuzzer's input says, for the targets that read one:
// bytes of the file overwritten, tables dropped or made again with only some of their columns
// (older layouts), and rows of fuzzed values added to every table (NULL, numbers of any size,
// reals, texts of any bytes and of any length past the fields' limits, blobs with NUL bytes).
#pragma once

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/Database.h"
#include "tests/fuzz/FuzzInput.h"

namespace rilo::fuzz {

struct Table {
    std::string name;
    std::vector<std::string> columns;
};

// The tables of a database and their columns.
inline std::vector<Table> TablesOf(Database& db) {
    std::vector<Table> out;
    SqlTable names;
    db.Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", &names);
    for (int r = 0; r < names.rows(); ++r) {
        Table t{names.Text(r, 0), {}};
        SqlTable info;
        db.Query("SELECT name FROM pragma_table_info(?)", {t.name}, &info);
        for (int c = 0; c < info.rows(); ++c) t.columns.push_back(info.Text(c, 0));
        out.push_back(t);
    }
    return out;
}

inline std::string FileBytes(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    FUZZ_CHECK(bytes.size() >= 512);
    return bytes;
}

// The image with some of its bytes overwritten in a quarter of the runs.
inline std::string DamagedImage(std::string image, FuzzInput& in) {
    const int overwritten = in.Byte() % 4 == 0 ? static_cast<int>(in.Range(1, 16)) : 0;
    for (int i = 0; i < overwritten; ++i) {
        image[static_cast<std::size_t>(in.Range(0, static_cast<long long>(image.size()) - 1))] =
            static_cast<char>(in.Byte());
    }
    return image;
}

// The connection, opened on ":memory:", made to hold the image.
inline void LoadImage(Database& db, const std::string& image) {
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    FUZZ_CHECK(buffer != nullptr);
    std::memcpy(buffer, image.data(), image.size());
    // SQLite owns the buffer from here, whether or not it takes the image.
    sqlite3_deserialize(db.handle(), "main", buffer, static_cast<sqlite3_int64>(image.size()),
                        static_cast<sqlite3_int64>(image.size()),
                        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
}

// What an older or hand-edited file may be like: a table missing, or one with only some of its
// columns.
inline void DamageSchema(Database& db, const std::vector<Table>& tables, FuzzInput& in) {
    for (const Table& t : tables) {
        const int what = in.Byte() % 8;
        if (what > 1) continue;
        db.Execute("DROP TABLE " + t.name);
        if (what == 0) continue;
        std::string columns;
        for (const std::string& column : t.columns) {
            if (in.Byte() & 1) columns += (columns.empty() ? "" : ",") + column;
        }
        db.Execute("CREATE TABLE " + t.name + " (" + (columns.empty() ? t.columns.front() : columns) + ")");
    }
}

// A text past every field's limit: the input's bytes repeated to 256 ... 1024 bytes.
inline std::string LongText(FuzzInput& in) {
    const std::size_t length = static_cast<std::size_t>(in.Range(256, 1024));
    std::string unit = in.Text(16);
    if (unit.empty()) unit = "\xB0\xA1";  // 啊
    std::string text;
    while (text.size() < length) text += unit;
    text.resize(length);
    return text;
}

// One fuzzed value, and the mark that binds it: a blob goes in through a cast.
inline SqlValue Value(FuzzInput& in, std::string* mark) {
    *mark = "?";
    switch (in.Byte() % 8) {
        case 0: return SqlValue();
        case 1: return SqlValue(in.Range(-3, 40));
        case 2: return SqlValue(static_cast<long long>(in.Bits(8)));
        case 3: return SqlValue(static_cast<long long>(in.Range(-2000000000LL, 4200000000LL)));
        case 4: return SqlValue(static_cast<double>(static_cast<std::int64_t>(in.Bits(8))) / 1e3);
        case 5: return SqlValue(LongText(in));
        case 6: *mark = "CAST(? AS BLOB)"; return SqlValue(in.Text(80));
        default: return SqlValue(in.Text(80));
    }
}

// Up to three rows of fuzzed values per table. `singleRow` names a table of one row, which is
// replaced rather than joined by a second one most of the time (or emptied).
inline void FillTables(Database& db, const std::vector<Table>& tables, FuzzInput& in,
                       const std::string& singleRow = "") {
    for (const Table& t : tables) {
        const int rows = static_cast<int>(in.Range(0, 3));
        if (t.name == singleRow && rows == 0) db.Execute("DELETE FROM " + t.name);
        for (int r = 0; r < rows; ++r) {
            std::string sql = "INSERT INTO " + t.name + " (";
            std::string marks;
            SqlParams values;
            for (const std::string& column : t.columns) {
                if (!(in.Byte() & 1)) continue;  // left to its default
                std::string mark;
                values.push_back(Value(in, &mark));
                sql += (values.size() == 1 ? "" : ",") + column;
                marks += (values.size() == 1 ? "" : ",") + mark;
            }
            if (values.empty()) continue;
            if (t.name == singleRow && r == 0) db.Execute("DELETE FROM " + t.name);
            db.Execute(sql + ") VALUES (" + marks + ")", values);
        }
    }
}

// The main database's tables and their columns, read once from a database the delivered schema
// made.
inline const std::vector<Table>& MainTables() {
    static const std::vector<Table> tables = [] {
        Database db;
        FUZZ_CHECK(db.Open(":memory:") && UpgradeSchema(db) == 1);
        return TablesOf(db);
    }();
    return tables;
}

// The program's connection on an in-memory copy of the delivered main database, its bytes and
// its tables damaged as the input says; the caller mends the schema and fills the tables.
inline void OpenDamagedMainDatabase(const char* deliveredPath, FuzzInput& in) {
    static const std::string delivered = FileBytes(deliveredPath);
    const std::string image = DamagedImage(delivered, in);
    FUZZ_CHECK(OpenDatabase(":memory:"));
    LoadImage(MainDatabase(), image);
    DamageSchema(MainDatabase(), MainTables(), in);
}

}  // namespace rilo::fuzz
