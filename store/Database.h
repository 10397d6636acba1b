// The SQLite connections and the statement layer. Every value reaches SQLite as a bound
// parameter of a prepared statement; statement texts are fixed.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rilo {

// One value bound to a "?" of a statement, in order.
class SqlValue {
public:
    enum class Kind { Null, Integer, Real, Text };
    SqlValue() : kind_(Kind::Null) {}
    SqlValue(int v) : kind_(Kind::Integer), integer_(v) {}
    SqlValue(unsigned v) : kind_(Kind::Integer), integer_(v) {}
    SqlValue(long v) : kind_(Kind::Integer), integer_(v) {}
    SqlValue(long long v) : kind_(Kind::Integer), integer_(v) {}
    SqlValue(double v) : kind_(Kind::Real), real_(v) {}
    SqlValue(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    SqlValue(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}

    Kind kind() const { return kind_; }
    long long integer() const { return integer_; }
    double real() const { return real_; }
    const std::string& text() const { return text_; }

private:
    Kind kind_;
    long long integer_ = 0;
    double real_ = 0;
    std::string text_;
};

using SqlParams = std::vector<SqlValue>;

// A query result read entirely as text, as the loaders expect: NULL stays distinguishable.
class SqlTable {
public:
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool IsNull(int row, int column) const { return !present_[Index(row, column)]; }
    const std::string& Text(int row, int column) const { return cells_[Index(row, column)]; }
    // A GBK text field of a file from outside: up to its first zero byte, cut to `maxBytes`
    // without splitting a double-byte character; "" for NULL.
    std::string TextField(int row, int column, std::size_t maxBytes) const;
    // Decimal parse of the text, as atoi does: leading digits, 0 when there are none.
    int Int(int row, int column) const;
    long long Int64(int row, int column) const;
    // The decimal value narrowed to a record field's width, as fixed-width records stored it.
    template <typename Field>
    Field As(int row, int column) const {
        return static_cast<Field>(Int64(row, column));
    }
    double Real(int row, int column) const;

    void Reset(int columns);
    void AddRow();
    void Set(int column, const char* text, std::size_t bytes);

private:
    std::size_t Index(int row, int column) const {
        return static_cast<std::size_t>(row) * columns_ + column;
    }
    int rows_ = 0;
    int columns_ = 0;
    std::vector<std::string> cells_;
    std::vector<bool> present_;
};

// A change the database file refused: held by another program for the whole busy time-out,
// not writable, full or damaged. A statement's own error (a migration adding a column that is
// there already) is none: the file took what it was given.
struct WriteFailure {
    bool busy = false;  // another program held the file
    std::string error;  // SQLite's words
};
using WriteFailureHandler = std::function<void(const WriteFailure&)>;

// How long a statement waits for another program to let go of the file before it fails.
constexpr int kBusyTimeoutMs = 2000;

// One connection to one database file.
class Database {
public:
    Database() = default;
    ~Database() { Close(); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // `path` is UTF-8. Open creates a missing file, as the program always has;
    // OpenReadOnly never creates or changes anything.
    bool Open(const std::string& path);
    bool OpenReadOnly(const std::string& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // 1 on success, 0 on failure (the error text is kept in LastError()).
    int Execute(const std::string& sql, const SqlParams& params = {});
    // false on failure, with `table` emptied.
    bool Query(const std::string& sql, const SqlParams& params, SqlTable* table);
    bool Query(const std::string& sql, SqlTable* table) { return Query(sql, {}, table); }
    long long LastInsertRowId() const;
    int Changes() const;
    bool HasTable(const std::string& name);
    // True when a change would reach the file. SQLite opens a file it may not write (a read-only
    // attribute, a folder without the right to write) read-only without saying so, and a folder
    // that refuses the journal fails only at the first write, so this tries one and takes it back.
    // A file held by another program counts as writable: that lock passes.
    bool CanWrite();
    const std::string& LastError() const { return lastError_; }

    // Told of every Execute the file refused, after the busy time-out, so that the program can
    // say that the change was not saved. The result stays 0 as before.
    void SetWriteFailureHandler(WriteFailureHandler handler) { writeFailed_ = std::move(handler); }
    void SetBusyTimeout(int milliseconds);

    sqlite3* handle() const { return db_; }

private:
    bool OpenWith(const std::string& path, int flags);
    // Prepared once and reset after each use: the month views repeat the same few queries.
    sqlite3_stmt* Prepare(const std::string& sql);
    void Release(const std::string& sql, sqlite3_stmt* stmt);
    void Failed(int code);
    sqlite3* db_ = nullptr;
    std::string lastError_;
    int busyTimeoutMs_ = kBusyTimeoutMs;
    WriteFailureHandler writeFailed_;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// Groups the reads of a burst of queries into one transaction, so the file is locked and
// checked once instead of once per query. Does nothing inside a transaction already open.
class ReadBatch {
public:
    explicit ReadBatch(Database& db);
    ~ReadBatch();
    ReadBatch(const ReadBatch&) = delete;
    ReadBatch& operator=(const ReadBatch&) = delete;

private:
    Database& db_;
    bool began_ = false;
};

// The program's connection to "RiloCalendar.dll". A thread that works on the file beside the
// windows' thread (the background calendar sync) makes its own connection the one this
// returns on that thread for the scope's life, with its own reminder summaries and listeners
// (ThreadRemindersScope, ThreadRecordsListenersScope).
Database& MainDatabase();
class ThreadDatabaseScope {
public:
    explicit ThreadDatabaseScope(Database& db);
    ~ThreadDatabaseScope();
    ThreadDatabaseScope(const ThreadDatabaseScope&) = delete;
    ThreadDatabaseScope& operator=(const ThreadDatabaseScope&) = delete;

private:
    Database* previous_;
};
bool OpenDatabase(const std::string& path);
void CloseDatabase();
int ExecuteStatement(const std::string& sql, const SqlParams& params = {});
bool QueryTable(const std::string& sql, const SqlParams& params, SqlTable* table);

// Doubles every single quote, for the few texts still formatted into statement text
// (none of them user text).
std::string EscapeSqlText(const std::string& text);

// Creates what a database lacks (tables, the settings row) from the delivered schema and runs
// the two column migrations of older releases. Returns 1 when the database is usable.
int UpgradeSchema();
int UpgradeSchema(Database& db);

}  // namespace rilo
