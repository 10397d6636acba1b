// One sticky note on the desktop: a borderless, topmost, modeless window with its title strip,
// a rich-text body, four icon buttons and its creation time in the footer. It is viewed
// (read-only) or edited; the button at the bottom right switches and saves. The window owns
// itself and goes with its record: the record's `window` names it while it is open.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "notes/NoteBody.h"
#include "notes/NoteRules.h"
#include "notes/Notes.h"
#include "ui/IconButton_win.h"
#include "ui/Dialog_win.h"
#include "ui/Gdi_win.h"
#include "ui/Window_win.h"

namespace rilo {

constexpr std::int32_t kNewNoteId = -1;

// What a note window needs from the program.
struct NoteWindowEnvironment {
    std::wstring programDirectory;  // ends with a backslash
    NoteFileSystem* files = nullptr;  // nullptr: the system's files
};

class CNoteDialog;

// The body control: its right button and Tab key belong to the note.
class CNoteBodyEdit : public CSubclass {
public:
    explicit CNoteBodyEdit(CNoteDialog& note) : note_(note) {}

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CNoteDialog& note_;
};

class CNoteDialog : public CDialog {
public:
    // Creates and shows the window of note `noteId` (kNewNoteId for a new one) on the desktop.
    // The object deletes itself when its window goes; nullptr when no window could be made.
    static CNoteDialog* Open(std::int32_t noteId, NoteWindowEnvironment environment);
    // The open window of a note, or nullptr.
    static CNoteDialog* OfRecord(const NoteRecord& note);

    // Saves edits first, then closes. False when the edits could not be saved: the window
    // stays open in editing and has said why.
    bool CloseNote();
    // While editing with changes: saves them (false, and told, on failure). True otherwise.
    bool SaveIfEdited();

    bool Editing() const { return editing_; }
    bool FullSize() const { return fullSize_; }
    NoteRecord* Record() const { return record_; }
    const std::string& Title() const { return title_; }
    COLORREF FrameColour() const { return frameColour_; }
    COLORREF BackColour() const { return backColour_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnClose() override { CloseNote(); }
    void OnFinalMessage() override { delete this; }
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CNoteBodyEdit;
    CNoteDialog(std::int32_t noteId, NoteWindowEnvironment environment);
    ~CNoteDialog() override;

    NoteFileSystem& Files() const;
    std::filesystem::path ProgramDirectory() const;
    RECT WindowRect() const;
    // The window's place in the stored units (corner in pixels, size in 96-DPI units) and back.
    NoteRect StoredPlace() const;
    void MoveToPlace(const NoteRect& place);
    void MakeFonts();
    void OnDpiChanged(UINT dpi, LPARAM suggested);
    void OpenRecord(NoteRecord& note);
    void LoadBody(const NoteRecord& note);
    void BringOntoMonitor();
    void Layout();
    void Paint();
    LRESULT HitTest(LPARAM screenPoint) const;
    void StorePlace();
    void RollUpOrUnroll();
    void SetEditing(bool editing);
    bool Save();
    bool SaveIntoNewRecord(const std::string& rtf);
    void Delete();
    void ChangeTitle();
    void ChangeColours();
    void ChangeFont();
    void ChangeTextColour();
    void ShowBodyMenu();
    void InsertTab();
    void ApplyColours();
    void AddTooltip(int id, const std::string& text);
    void SetTooltip(int id, const std::string& text);

    std::int32_t requestedId_;
    NoteWindowEnvironment environment_;
    NoteRecord* record_ = nullptr;               // in the collection, or ownRecord_
    std::unique_ptr<NoteRecord> ownRecord_;      // a record the collection would not take
    bool editing_ = false;
    bool fullSize_ = true;
    bool changed_ = false;  // title or colours changed since the last save
    bool bodyUnreadable_ = false;  // the row's body file is there but did not load whole
    std::string title_ = "新便签";
    COLORREF frameColour_ = RGB(230, 230, 230);
    COLORREF backColour_ = RGB(255, 255, 255);
    long long rememberedWidth_ = 0, rememberedHeight_ = 0;  // 96-DPI units
    RECT titleRect_{}, footerRect_{};
    FontHandle titleFont_;   // at the DPI
    FontHandle footerFont_;  // at the DPI
    UINT dpi_ = 96;
    HWND tooltip_ = nullptr;  // owned by the note's window, destroyed with it
    CIconButton hide_, delete_, roll_, editSave_;
    CNoteBodyEdit body_;
};

// The shell's three ways into the notes.
void OpenNewNote(const NoteWindowEnvironment& environment);
// Closes the note's open window (saving its edits first) or opens one; nothing for an id the
// collection does not hold.
void ToggleNoteWindow(std::int32_t id, const NoteWindowEnvironment& environment);
// Saves and closes every note window of this thread. False when one could not be saved; that
// one stays open.
bool CloseNoteWindows();

}  // namespace rilo
