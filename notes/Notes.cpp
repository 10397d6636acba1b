#include "notes/Notes.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <random>
#include <system_error>

#include "base/TextCodec.h"
#include "store/Database.h"
#include "store/RecordsListener.h"

namespace rilo {
namespace fs = std::filesystem;
namespace {

const char* const kLoadStatement =
    "SELECT m_id,m_time,m_title,m_extend,m_backcolor,m_titlecolor,m_rtf,m_left,m_top,m_width,"
    "m_height FROM memo";
const char* const kInsertStatement =
    "INSERT INTO memo(m_title,m_extend,m_backcolor,m_time,m_titlecolor,m_rtf,m_left,m_width,m_top,"
    "m_height) VALUES(?,?,?,?,?,?,?,?,?,?)";
const char* const kUpdateStatement =
    "UPDATE memo SET m_titlecolor = ?, m_extend = ?, m_backcolor = ?, m_title = ?, m_rtf = ?,"
    "m_left = ?, m_width = ?, m_top = ?, m_height = ? WHERE m_id = ?";
const char* const kDeleteStatement = "DELETE FROM memo WHERE m_id = ?";
const char* const kBodyUsersStatement = "SELECT COUNT(*) FROM memo WHERE m_rtf = ?";

constexpr int kNoteNumberLimit = 32768;
// Enough draws that a clash is never the answer in practice, few enough never to hang.
constexpr int kNameAttempts = 64;

// A text field ends at its first zero byte and holds at most `bytes`.
std::string Field(const std::string& text, std::size_t bytes) {
    return TruncateGbk(text.substr(0, text.find('\0')), bytes);
}

std::int32_t Clamp32(long long v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

void LimitTexts(NoteRecord& r) {
    r.title = Field(r.title, kNoteTitleBytes);
    r.bodyFile = Field(r.bodyFile, kNoteFileNameBytes);
}

// Colours go to the table as the signed 32-bit numbers earlier releases wrote. Sizes are
// computed in 64 bits so that no rectangle overflows.
long long Width(const NoteRecord& r) { return static_cast<long long>(r.right) - r.left; }
long long Height(const NoteRecord& r) { return static_cast<long long>(r.bottom) - r.top; }
int Signed(std::uint32_t colour) { return static_cast<int>(static_cast<std::int32_t>(colour)); }

int DefaultNumber() {
    static std::mt19937 engine{std::random_device{}()};
    return static_cast<int>(engine() % kNoteNumberLimit);
}

bool NameInUse(const fs::path& programDirectory, const std::string& name) {
    for (const auto& entry : Notes()) {
        if (entry.second->bodyFile == name) return true;
    }
    std::error_code ec;
    return fs::exists(NoteBodyPath(programDirectory, name), ec);
}

}  // namespace

RecordCollection<NoteRecord>& Notes() {
    static RecordCollection<NoteRecord> notes;
    return notes;
}

int LoadNotes() {
    RecordCollection<NoteRecord>& notes = Notes();
    notes.Clear();
    SqlTable t;
    if (!QueryTable(kLoadStatement, {}, &t)) return 1;
    for (int row = 0; row < t.rows(); ++row) {
        auto note = std::make_unique<NoteRecord>();
        note->id = t.Int(row, 0);
        note->created = t.Int64(row, 1);
        if (!t.IsNull(row, 2)) note->title = Field(t.Text(row, 2), kNoteTitleBytes);
        note->fullSize = t.Int(row, 3);
        note->backgroundColour = static_cast<std::uint32_t>(t.Int64(row, 4));
        note->frameColour = static_cast<std::uint32_t>(t.Int64(row, 5));
        if (!t.IsNull(row, 6)) note->bodyFile = Field(t.Text(row, 6), kNoteFileNameBytes);
        note->left = t.Int(row, 7);
        note->top = t.Int(row, 8);
        note->right = Clamp32(static_cast<long long>(note->left) + t.Int(row, 9));
        note->bottom = Clamp32(static_cast<long long>(note->top) + t.Int(row, 10));
        const std::int32_t key = note->id;
        notes.Insert(key, std::move(note));  // a second row with one id is ignored
    }
    return 1;
}

NoteRecord* FindNote(std::int32_t id) { return Notes().Find(id); }

NoteRecord* AddNote(std::unique_ptr<NoteRecord>& record) {
    if (!record) return nullptr;
    NoteRecord& r = *record;
    LimitTexts(r);
    r.id = 0;
    const SqlParams values = {r.title, r.fullSize, Signed(r.backgroundColour),
                              static_cast<long long>(r.created), Signed(r.frameColour),
                              r.bodyFile, r.left, Width(r), r.top, Height(r)};
    if (!ExecuteStatement(kInsertStatement, values)) return nullptr;
    r.id = static_cast<std::int32_t>(MainDatabase().LastInsertRowId());
    // A record already held under this id may be shown by an open window; it stays, and this
    // one stays with the caller, which still saves it into its own row by id.
    NoteRecord* added = record.get();
    if (!Notes().Find(r.id)) {
        const std::int32_t key = r.id;
        added = Notes().Insert(key, std::move(record));
    }
    RaiseRecordsChanged(RecordKind::Notes);
    return added;
}

int UpdateNote(NoteRecord& record) {
    LimitTexts(record);
    const SqlParams values = {Signed(record.frameColour), record.fullSize,
                              Signed(record.backgroundColour), record.title, record.bodyFile,
                              record.left, Width(record), record.top, Height(record), record.id};
    // A row that is gone (a note whose insert failed has id 0) is no success: the window
    // would keep saving into nothing.
    if (!ExecuteStatement(kUpdateStatement, values) || MainDatabase().Changes() == 0) return 0;
    RaiseRecordsChanged(RecordKind::Notes);
    return 1;
}

bool BodyFileShared(const std::string& name) {
    if (name.empty()) return false;
    for (const auto& entry : Notes()) {
        if (entry.second->bodyFile == name) return true;
    }
    // A row the collection does not hold (a second row of one id) may name it too; when the
    // table cannot tell, the file is kept.
    SqlTable t;
    return !QueryTable(kBodyUsersStatement, {name}, &t) || t.rows() != 1 || t.Int(0, 0) > 0;
}

int DeleteNote(std::int32_t id, const fs::path& programDirectory) {
    if (!ExecuteStatement(kDeleteStatement, {static_cast<int>(id)})) return 0;
    const bool rowChanged = MainDatabase().Changes() > 0;
    std::unique_ptr<NoteRecord> note = Notes().Remove(id);
    // Two rows may name one body (a database from elsewhere): it goes with the last of them.
    if (note && !BodyFileShared(note->bodyFile)) {
        const fs::path body = NoteBodyPath(programDirectory, note->bodyFile);
        std::error_code ec;
        if (!body.empty()) fs::remove(body, ec);  // a body that is already gone is no failure
    }
    if (rowChanged || note) RaiseRecordsChanged(RecordKind::Notes);
    return 1;
}

void FreeNotes() { Notes().Clear(); }

std::string NoteBodyFileName(TimeValue time, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06d", number);
    return std::to_string(static_cast<long long>(time)) + "_" + digits + ".dat";
}

std::string NewNoteBodyFileName(const fs::path& programDirectory, const NoteNumberSource& random) {
    const TimeValue now = Now();
    std::string name;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const int drawn = random ? random() : DefaultNumber();
        const int number = ((drawn % kNoteNumberLimit) + kNoteNumberLimit) % kNoteNumberLimit;
        name = NoteBodyFileName(now, number);
        if (!NameInUse(programDirectory, name)) break;
    }
    return name;
}

fs::path NoteBodyDirectory(const fs::path& programDirectory) { return programDirectory / "memo"; }

bool IsPlainBodyName(const std::string& gbkName) {
    // Checked as UTF-8: a GBK trail byte may be 0x5C, which is no separator.
    const std::string name = GbkToUtf8(gbkName);
    if (name.empty() || name.find_first_of(std::string("/\\:<>\"|?*", 9)) != std::string::npos) return false;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    // Windows drops trailing dots and spaces, so "x.dat." is the file "x.dat" (and ".." the
    // directory above).
    if (name.back() == '.' || name.back() == ' ') return false;
    // A device name opens the device, in any case and with any extension ("aux.dat"), and
    // with spaces before the extension.
    std::string stem = name.substr(0, name.find('.'));
    stem.erase(stem.find_last_not_of(' ') + 1);
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices) {
        if (stem == device) return false;
    }
    return !(stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
             stem[3] >= '1' && stem[3] <= '9');
}

fs::path NoteBodyPath(const fs::path& programDirectory, const std::string& fileName) {
    if (!IsPlainBodyName(fileName)) return {};
    return NoteBodyDirectory(programDirectory) / fs::u8path(GbkToUtf8(fileName));
}

}  // namespace rilo
