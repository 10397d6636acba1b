// rilocal's two commands that write the database: the calendar sync and the import of a calendar
// file. Every other command opens the file read-only.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Clock.h"
#include "cli/Rilocal.h"
#include "festivals/Festivals.h"
#include "reminders/Reminders.h"
#include "store/Database.h"
#include "sync/Sync.h"

namespace rilo {
namespace {

// The larger files are no one's calendar.
constexpr std::uintmax_t kMaxCalendarFileBytes = 32u << 20;

CliResult Refuse(int code, const std::string& message) {
    CliResult r;
    r.exitCode = code;
    r.err = "rilocal: " + message + "\n";
    return r;
}

CliResult BadInput(const std::string& message) {
    CliResult r = Refuse(2, message);
    r.err += "usage: rilocal --db FILE sync --url URL --user USER --password-file FILE [--calendar NAME] "
             "[--timeout SECONDS] [--festivals] | rilocal --db FILE import FILE.ics\n";
    return r;
}

bool ReadWholeFile(const std::string& path, std::uintmax_t limit, std::string* text, std::string* error) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(path), code)) {
        *error = "cannot read '" + path + "': no such file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(path), code);
    if (code || size > limit) {
        *error = "'" + path + "' is " + (code ? std::string("unreadable") : std::string("too large"));
        return false;
    }
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (!in && !in.eof()) {
        *error = "cannot read '" + path + "'";
        return false;
    }
    *text = buffer.str();
    return true;
}

// Opens an existing calendar database for writing, mends its schema and loads the reminders.
bool OpenForWriting(const std::string& path, std::string* error) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(path), code)) {
        *error = "no database '" + path + "'";
        return false;
    }
    if (!MainDatabase().Open(path) || UpgradeSchema() != 1) {
        *error = "cannot open database '" + path + "': " + MainDatabase().LastError();
        return false;
    }
    if (!MainDatabase().CanWrite()) {
        *error = "database '" + path + "' cannot be written";
        return false;
    }
    if (LoadReminders() != 1) {
        *error = "cannot read '" + path + "': " + MainDatabase().LastError();
        return false;
    }
    return true;
}

void Close() {
    FreeFestivals();
    FreeReminders();
    CloseDatabase();
}

struct WriteArgs {
    std::string db, command, url, user, passwordFile, calendar = kSyncCalendarName, file;
    long timeout = 30;
    bool festivals = false;  // the festivals up to their own calendar too
};

bool ParseWriteArgs(const std::vector<std::string>& args, WriteArgs* out, std::string* error) {
    std::vector<std::string> plain;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string* target = a == "--db" ? &out->db : a == "--url" ? &out->url : a == "--user" ? &out->user
                            : a == "--password-file" ? &out->passwordFile : a == "--calendar" ? &out->calendar : nullptr;
        if (target || a == "--timeout") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                *error = a + " needs a value";
                return false;
            }
            const std::string& value = args[++i];
            if (target) {
                *target = value;
                continue;
            }
            if (value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos || std::stol(value) < 1) {
                *error = "--timeout takes 1 ... 9999 seconds";
                return false;
            }
            out->timeout = std::stol(value);
            continue;
        }
        if (a == "--festivals") {
            out->festivals = true;
            continue;
        }
        if (a.size() > 1 && a[0] == '-') {
            *error = "unknown option '" + a + "'";
            return false;
        }
        plain.push_back(a);
    }
    if (plain.empty()) {
        *error = "no command";
        return false;
    }
    out->command = plain[0];
    if (out->db.empty()) {
        *error = "'" + out->command + "' needs the calendar database: --db FILE";
        return false;
    }
    if (out->command == "import") {
        if (plain.size() != 2) {
            *error = "'import' takes one calendar file";
            return false;
        }
        out->file = plain[1];
        return true;
    }
    if (plain.size() != 1) {
        *error = "'sync' takes no other arguments";
        return false;
    }
    if (out->url.empty() || out->user.empty() || out->passwordFile.empty()) {
        *error = "'sync' needs --url, --user and --password-file";
        return false;
    }
    return true;
}

CliResult RunImport(const WriteArgs& a) {
    std::string text, error;
    if (!ReadWholeFile(a.file, kMaxCalendarFileBytes, &text, &error)) return BadInput(error);
    if (!OpenForWriting(a.db, &error)) {
        Close();
        return Refuse(2, error);
    }
    ImportOutcome outcome;
    const bool ok = ImportCalendar(text, Now(), &outcome, &error);
    Close();
    if (!ok) return Refuse(2, a.file + ": " + error);
    CliResult r;
    r.out = "imported " + std::to_string(outcome.imported) + ", skipped " + std::to_string(outcome.skipped) +
            ", refused " + std::to_string(outcome.refused.size()) + "\n";
    for (const std::string& why : outcome.refused) r.err += "rilocal: refused " + why + "\n";
    return r;
}

CliResult RunSync(const WriteArgs& a, const CliOptions& options) {
    if (!options.transport) return Refuse(2, "this rilocal has no network transport; sync from the native build");
    std::string password, error;
    if (!ReadWholeFile(a.passwordFile, 4096, &password, &error)) return BadInput(error);
    password = password.substr(0, password.find_first_of("\r\n"));
    if (!OpenForWriting(a.db, &error)) {
        Close();
        return Refuse(2, error);
    }
    std::unique_ptr<HttpTransport> transport = options.transport({a.user, password}, a.timeout);
    SyncAccount account;
    account.url = a.url;
    account.user = a.user;
    account.calendarName = a.calendar;
    std::vector<ExportEvent> festivals;
    if (a.festivals) {
        if (LoadFestivals() != 1) {
            Close();
            return Refuse(2, "cannot read the festivals of '" + a.db + "': " + MainDatabase().LastError());
        }
        festivals = FestivalUploadEvents(Now());
    }
    const SyncOutcome outcome = SyncReminders(*transport, account, Now(), a.festivals ? &festivals : nullptr);
    Close();
    CliResult r;
    r.out = SyncSummary(outcome.counts) + "\n";
    if (a.festivals && outcome.ok) {
        r.out += FestivalSummary(outcome.festivals) + "\n";
    }
    if (!outcome.ok) {
        r.exitCode = 1;
        r.err = "rilocal: sync failed: " + outcome.error + "\n";
    }
    return r;
}

}  // namespace

bool IsWritingCommand(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--db") {
            ++i;
            continue;
        }
        if (args[i].size() > 1 && args[i][0] == '-') return false;
        return args[i] == "sync" || args[i] == "import";
    }
    return false;
}

CliResult RunWritingCommand(const std::vector<std::string>& args, const CliOptions& options) {
    WriteArgs a;
    std::string error;
    if (!ParseWriteArgs(args, &a, &error)) return BadInput(error);
    return a.command == "import" ? RunImport(a) : RunSync(a, options);
}

}  // namespace rilo
