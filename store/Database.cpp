#include "store/Database.h"

#include "base/TextCodec.h"

#include "store/GbkLike.h"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>

namespace rilo {
namespace {

const char* const kDeliveredSchema =
#include "store/DeliveredSchema.inc"
    ;
const char* const kDeliveredSettings =
#include "store/DeliveredSettings.inc"
    ;
const char* const kDeliveredSkins =
#include "store/DeliveredSkins.inc"
    ;

bool Bind(sqlite3_stmt* stmt, const SqlParams& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const SqlValue& v = params[i];
        int rc = SQLITE_OK;
        switch (v.kind()) {
            case SqlValue::Kind::Null: rc = sqlite3_bind_null(stmt, index); break;
            case SqlValue::Kind::Integer: rc = sqlite3_bind_int64(stmt, index, v.integer()); break;
            case SqlValue::Kind::Real: rc = sqlite3_bind_double(stmt, index, v.real()); break;
            case SqlValue::Kind::Text:
                rc = sqlite3_bind_text(stmt, index, v.text().data(), static_cast<int>(v.text().size()),
                                       SQLITE_TRANSIENT);
                break;
        }
        if (rc != SQLITE_OK) return false;
    }
    return true;
}

// Runs every statement of a script without parameters.
bool RunScript(Database& db, const char* script) {
    const char* sql = script;
    while (sql && *sql) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt, &tail) != SQLITE_OK) return false;
        if (stmt) {
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE) return false;
        }
        sql = tail;
    }
    return true;
}

long long ParseLeadingInteger(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

}  // namespace

int SqlTable::Int(int row, int column) const {
    const long long v = Int64(row, column);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

long long SqlTable::Int64(int row, int column) const {
    return IsNull(row, column) ? 0 : ParseLeadingInteger(Text(row, column));
}

double SqlTable::Real(int row, int column) const {
    return IsNull(row, column) ? 0.0 : std::strtod(Text(row, column).c_str(), nullptr);
}

void SqlTable::Reset(int columns) {
    rows_ = 0;
    columns_ = columns;
    cells_.clear();
    present_.clear();
}

std::string SqlTable::TextField(int row, int column, std::size_t maxBytes) const {
    if (IsNull(row, column)) return "";
    const std::string& text = Text(row, column);
    return TruncateGbk(text.substr(0, text.find('\0')), maxBytes);
}

void SqlTable::AddRow() {
    ++rows_;
    cells_.resize(cells_.size() + columns_);
    present_.resize(present_.size() + columns_, false);
}

void SqlTable::Set(int column, const char* text, std::size_t bytes) {
    const std::size_t i = Index(rows_ - 1, column);
    cells_[i].assign(text, bytes);
    present_[i] = true;
}

bool Database::OpenWith(const std::string& path, int flags) {
    Close();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        lastError_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    // The texts are GBK; SQLite's own LIKE would compare them as UTF-8.
    UseGbkLike(db_);
    // A second program holding the file briefly (a backup tool) should not fail a save.
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    return true;
}

void Database::SetBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

void Database::Failed(int code) {
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_PERM:
        case SQLITE_PROTOCOL:
            break;
        default:
            return;
    }
    if (!writeFailed_) return;
    WriteFailure failure;
    failure.busy = (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
    failure.error = lastError_;
    writeFailed_(failure);
}

bool Database::Open(const std::string& path) {
    return OpenWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool Database::OpenReadOnly(const std::string& path) { return OpenWith(path, SQLITE_OPEN_READONLY); }

sqlite3_stmt* Database::Prepare(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        sqlite3_stmt* stmt = it->second;
        cache_.erase(it);  // in use: a nested call prepares its own
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK ||
        !stmt) {
        lastError_ = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

void Database::Release(const std::string& sql, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // Statement texts are fixed, but a few are composed (filters); keep the cache small.
    constexpr std::size_t kMaxCached = 64;
    if (cache_.size() >= kMaxCached || !cache_.emplace(sql, stmt).second) sqlite3_finalize(stmt);
}

void Database::Close() {
    for (auto& entry : cache_) sqlite3_finalize(entry.second);
    cache_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

int Database::Execute(const std::string& sql, const SqlParams& params) {
    if (!db_) {
        lastError_ = "no database is open";
        return 0;
    }
    sqlite3_stmt* stmt = Prepare(sql);
    if (!stmt) {
        // Preparing reads the schema, which a file held by another program refuses too.
        Failed(sqlite3_errcode(db_));
        return 0;
    }
    int rc = SQLITE_MISUSE;
    if (Bind(stmt, params)) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
    }
    if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
    Release(sql, stmt);
    if (rc != SQLITE_DONE) Failed(rc);
    return rc == SQLITE_DONE ? 1 : 0;
}

bool Database::Query(const std::string& sql, const SqlParams& params, SqlTable* table) {
    table->Reset(0);
    if (!db_) {
        lastError_ = "no database is open";
        return false;
    }
    sqlite3_stmt* stmt = Prepare(sql);
    if (!stmt) return false;
    const int columns = sqlite3_column_count(stmt);
    table->Reset(columns);
    int rc = SQLITE_MISUSE;
    if (Bind(stmt, params)) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            table->AddRow();
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) continue;
                const unsigned char* text = sqlite3_column_text(stmt, c);
                const int bytes = sqlite3_column_bytes(stmt, c);
                table->Set(c, reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
            }
        }
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        lastError_ = sqlite3_errmsg(db_);
        table->Reset(columns);
    }
    Release(sql, stmt);
    return ok;
}

long long Database::LastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

int Database::Changes() const { return db_ ? sqlite3_changes(db_) : 0; }

bool Database::HasTable(const std::string& name) {
    SqlTable t;
    return Query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {name}, &t) &&
           t.rows() > 0;
}

bool Database::CanWrite() {
    if (!db_ || sqlite3_db_readonly(db_, "main") != 0) return false;
    if (!sqlite3_get_autocommit(db_)) return true;  // a write transaction is open already
    // A table made and rolled back writes the first page and the journal and leaves nothing.
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; CREATE TABLE rilo_write_probe(x);", nullptr, nullptr, nullptr);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

ReadBatch::ReadBatch(Database& db) : db_(db) {
    if (db_.IsOpen() && sqlite3_get_autocommit(db_.handle())) began_ = db_.Execute("BEGIN") == 1;
}

ReadBatch::~ReadBatch() {
    if (began_) db_.Execute("COMMIT");
}

namespace {
// A plain pointer per thread: thread-local objects with destructors are not safe in the
// statically linked Windows program.
thread_local Database* t_threadDatabase = nullptr;
}  // namespace

Database& MainDatabase() {
    static Database db;
    return t_threadDatabase ? *t_threadDatabase : db;
}

ThreadDatabaseScope::ThreadDatabaseScope(Database& db) : previous_(t_threadDatabase) { t_threadDatabase = &db; }

ThreadDatabaseScope::~ThreadDatabaseScope() { t_threadDatabase = previous_; }

bool OpenDatabase(const std::string& path) { return MainDatabase().Open(path); }

void CloseDatabase() { MainDatabase().Close(); }

int ExecuteStatement(const std::string& sql, const SqlParams& params) {
    return MainDatabase().Execute(sql, params);
}

bool QueryTable(const std::string& sql, const SqlParams& params, SqlTable* table) {
    return MainDatabase().Query(sql, params, table);
}

std::string EscapeSqlText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

int UpgradeSchema() { return UpgradeSchema(MainDatabase()); }

int UpgradeSchema(Database& db) {
    if (!db.IsOpen()) return 0;
    SqlTable probe;
    // A file that is not a database fails here; nothing is written to it.
    if (!db.Query("SELECT count(*) FROM sqlite_master", &probe)) return 0;
    const bool hadSkins = db.HasTable("skin");
    const bool hadSystem = db.HasTable("system");

    // Older releases lack these two columns; on the current layout both statements fail.
    if (hadSystem) {
        db.Execute("ALTER TABLE system ADD s_showdatetray boolean DEFAULT 1;");
        db.Execute("ALTER TABLE system ADD s_dateindesktop boolean DEFAULT 0;");
    }
    // Files before the city list knew its time zones; fails once the column is there.
    if (db.HasTable("citytime")) db.Execute("ALTER TABLE citytime ADD c_zonekey text;");
    // The leap-month flag of lunar yearly reminders; NULL (older rows) reads as a regular month.
    if (db.HasTable("reminder")) db.Execute("ALTER TABLE reminder ADD r_leapmonth integer;");
    // The calendar sync's columns: the event's UID, its server name and version, the server's
    // copy as last agreed and the mark of our fields then. NULL: never synced.
    if (db.HasTable("reminder")) {
        for (const char* column : {"r_uid", "r_href", "r_etag", "r_ical", "r_syncmark"}) {
            db.Execute(std::string("ALTER TABLE reminder ADD ") + column + " text;");
        }
    }
    // A deleted or new file: make what is missing, so that what the user enters is kept.
    if (!RunScript(db, kDeliveredSchema)) return 0;
    SqlTable rows;
    if (db.Query("SELECT count(*) FROM system", &rows) && rows.rows() == 1 && rows.Int(0, 0) == 0) {
        if (!RunScript(db, kDeliveredSettings)) return 0;
    }
    if (!hadSkins && !RunScript(db, kDeliveredSkins)) return 0;
    return 1;
}

}  // namespace rilo
