// LIKE over GBK texts, which the city search runs on the user's words. On ASCII it must answer
// as SQLite's own LIKE does; on any bytes, a text made literal matches itself.
#include <sqlite3.h>


#include "store/GbkLike.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// SQLite's built-in LIKE, on a connection of its own that keeps it.
int BuiltInLike(const std::string& pattern, const std::string& text, const std::string& escape) {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        return d;
    }();
    sqlite3_stmt* stmt = nullptr;
    const char* sql = escape.empty() ? "SELECT ?2 LIKE ?1" : "SELECT ?2 LIKE ?1 ESCAPE ?3";
    FUZZ_CHECK(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK);
    sqlite3_bind_text(stmt, 1, pattern.data(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (!escape.empty()) sqlite3_bind_text(stmt, 3, escape.data(), 1, SQLITE_TRANSIENT);
    const int answer = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return answer;
}

// Plain ASCII without NUL, which SQLite's LIKE would take for the end of the text.
std::string Ascii(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(c & 0x7F);
        if (c == 0) c = 'a';
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rilo::fuzz::FuzzInput input(data, size);
    const std::uint8_t mode = input.Byte();
    // One printable ASCII character or none.
    const std::uint8_t e = input.Byte();
    const std::string escape = (mode & 1) ? std::string(1, static_cast<char>(0x21 + e % 94)) : std::string();
    std::string pattern = input.Text();
    std::string text = input.Rest();

    if (mode & 2) {
        pattern = Ascii(pattern);
        text = Ascii(text);
        const int ours = rilo::GbkLike(pattern, text, escape) ? 1 : 0;
        const int theirs = BuiltInLike(pattern, text, escape);
        // SQLite's LIKE fails on a pattern that ends in its escape character; ours says no match.
        FUZZ_CHECK(theirs == -1 || ours == theirs);
    } else {
        rilo::GbkLike(pattern, text, escape);
    }
    // Any escape below 0x40, where no GBK trail byte lies.
    const char literalEscape = static_cast<char>(1 + e % 63);
    FUZZ_CHECK(rilo::GbkLike(rilo::GbkLikeLiteral(text, literalEscape), text, std::string(1, literalEscape)));
    return 0;
}
