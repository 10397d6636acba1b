#include "notes/NoteDialog_win.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <vector>

#include "base/Clock.h"
#include "base/TextCodec.h"
#include "notes/NoteDialogs_win.h"
#include "notes/NoteFiles_win.h"
#include "notes/NoteRules.h"
#include "resources/resource.h"
#include "ui/Dpi_win.h"
#include "ui/Fonts_win.h"
#include "ui/Menu_win.h"
#include "ui/Prompts_win.h"
#include "ui/RichEdit_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace fs = std::filesystem;

namespace {

constexpr int kTitleStrip = 25;
constexpr int kFooterStrip = 24;
constexpr int kButton = 20;
constexpr int kCornerGrip = 5;
constexpr COLORREF kEdgeGrey = RGB(128, 128, 128);

const char kViewingHint[] = "你只有点击右下角的按钮使其变成编辑状态才能对便签进行修改";

NoteRect ToNoteRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

void MoveTo(HWND window, const NoteRect& r) {
    SetWindowPos(window, nullptr, r.left, r.top, static_cast<int>(r.Width()), static_cast<int>(r.Height()),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

COLORREF Darker(COLORREF c, int percent) {
    auto part = [percent](int v) { return v * (100 - percent) / 100; };
    return RGB(part(GetRValue(c)), part(GetGValue(c)), part(GetBValue(c)));
}

BOOL CALLBACK CollectNotes(HWND window, LPARAM list) {
    if (auto* note = dynamic_cast<CNoteDialog*>(CDialog::FromHandle(window))) {
        reinterpret_cast<std::vector<CNoteDialog*>*>(list)->push_back(note);
    }
    return TRUE;
}

}  // namespace

LRESULT CNoteBodyEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_RBUTTONUP:
        note_.ShowBodyMenu();
        break;  // and on to the control
    case WM_KEYDOWN:
        if (wParam == VK_TAB) {
            note_.InsertTab();
            return 0;
        }
        if (wParam == VK_ESCAPE) return 0;
        break;
    case WM_GETDLGCODE:
        // Focus from the dialog manager puts the caret back, not the whole text selected.
        return DefaultHandling(message, wParam, lParam) & ~static_cast<LRESULT>(DLGC_HASSETSEL);
    case WM_CHAR:
        // The tab went in at its key; Escape has no character to give.
        if (wParam == L'\t' || wParam == 0x1B) return 0;
        break;
    default:
        break;
    }
    return DefaultHandling(message, wParam, lParam);
}

CNoteDialog::CNoteDialog(std::int32_t noteId, NoteWindowEnvironment environment)
    : CDialog(IDD_NOTE, GetDesktopWindow()),
      requestedId_(noteId),
      environment_(std::move(environment)),
      footerFont_(PointFont(9, Wide("宋体").c_str())),
      body_(*this) {
    LoadRichEditClasses();
}

CNoteDialog::~CNoteDialog() = default;

CNoteDialog* CNoteDialog::Open(std::int32_t noteId, NoteWindowEnvironment environment) {
    // One window per note: a second would save over the first one's edits.
    if (NoteRecord* record = noteId >= 0 ? FindNote(noteId) : nullptr; record && record->window) {
        return OfRecord(*record);
    }
    auto* note = new CNoteDialog(noteId, std::move(environment));
    if (!note->CreateModeless()) {
        delete note;
        return nullptr;
    }
    ShowWindow(note->Hwnd(), SW_SHOW);
    return note;
}

CNoteDialog* CNoteDialog::OfRecord(const NoteRecord& note) { return static_cast<CNoteDialog*>(note.window); }

NoteFileSystem& CNoteDialog::Files() const {
    return environment_.files ? *environment_.files : SystemNoteFiles();
}

fs::path CNoteDialog::ProgramDirectory() const { return fs::path(environment_.programDirectory); }

RECT CNoteDialog::WindowRect() const {
    RECT r{};
    GetWindowRect(Hwnd(), &r);
    return r;
}

// A note's place is stored with its corner in screen pixels and its size in 96-DPI units, so
// it opens where it was and as large to the eye at any scale.
NoteRect CNoteDialog::StoredPlace() const {
    const RECT r = WindowRect();
    return {r.left, r.top, r.left + Unscale(r.right - r.left, dpi_), r.top + Unscale(r.bottom - r.top, dpi_)};
}

void CNoteDialog::MoveToPlace(const NoteRect& place) {
    MoveTo(Hwnd(), {place.left, place.top, place.left + Scale(static_cast<int>(place.Width()), dpi_),
                    place.top + Scale(static_cast<int>(place.Height()), dpi_)});
}

void CNoteDialog::MakeFonts() {
    titleFont_ = FontForDpi(9, Wide("宋体").c_str(), dpi_);
    footerFont_ = FontForDpi(9, Wide("宋体").c_str(), dpi_);
}

void CNoteDialog::OnDpiChanged(UINT dpi, LPARAM suggested) {
    dpi_ = dpi;
    MakeFonts();
    for (CIconButton* b : {&hide_, &delete_, &roll_, &editSave_}) b->SetDpi(dpi_);
    // The body lays its text out at the screen's DPI; on a monitor of another one it is zoomed
    // to stay as large to the eye (zoom 0/0 is none). The stored text keeps its sizes.
    const UINT screen = ScreenDpi();
    SendMessageW(Item(IDC_NOTE_BODY), EM_SETZOOM, dpi_ == screen ? 0 : dpi_, dpi_ == screen ? 0 : screen);
    TakeSuggestedRect(Hwnd(), suggested);
    Layout();
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

BOOL CNoteDialog::OnInitDialog() {
    dpi_ = WindowDpi(Hwnd());
    MakeFonts();
    HWND body = Item(IDC_NOTE_BODY);
    body_.Attach(body);
    SendMessageW(body, EM_SETEVENTMASK, 0, ENM_MOUSEEVENTS | ENM_CHANGE);
    SendMessageW(body, EM_SETTARGETDEVICE, 0, 0);  // wrap at the window's width
    const LONG_PTR exStyle = GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE);
    SetWindowLongPtrW(Hwnd(), GWL_EXSTYLE, (exStyle & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW);
    RECT client{};
    GetClientRect(Hwnd(), &client);
    rememberedWidth_ = Unscale(client.right, dpi_);
    rememberedHeight_ = Unscale(client.bottom, dpi_);

    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Hwnd(), nullptr, ResourceModule(),
                               nullptr);
    hide_.AttachButton(Item(IDC_NOTE_HIDE), IDI_NOTE_HIDE);
    delete_.AttachButton(Item(IDC_NOTE_DELETE), IDI_NOTE_DELETE);
    roll_.AttachButton(Item(IDC_NOTE_ROLL), IDI_NOTE_ROLL);
    editSave_.AttachButton(Item(IDC_NOTE_EDITSAVE), IDI_NOTE_EDIT);
    AddTooltip(IDC_NOTE_HIDE, "隐藏便签");
    AddTooltip(IDC_NOTE_DELETE, "删除便签");
    AddTooltip(IDC_NOTE_ROLL, "伸展/卷起便签");
    AddTooltip(IDC_NOTE_EDITSAVE, "编辑便签");
    Layout();
    SetWindowPos(Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    NoteRecord* note = requestedId_ >= 0 ? FindNote(requestedId_) : nullptr;
    if (note) {
        OpenRecord(*note);
    } else {
        fullSize_ = true;
        SetEditing(true);
    }
    ApplyColours();
    SetWindowTextW(Hwnd(), Wide(title_).c_str());
    BringOntoMonitor();
    return TRUE;
}

void CNoteDialog::OpenRecord(NoteRecord& note) {
    LoadBody(note);
    fullSize_ = note.fullSize != 0;
    title_ = note.title;
    frameColour_ = note.frameColour;
    backColour_ = note.backgroundColour;
    SetEditing(false);
    record_ = &note;
    note.window = this;
    if (HasStoredSize(note)) {
        rememberedWidth_ = RectOf(note).Width();
        rememberedHeight_ = RectOf(note).Height();
    }
    const NoteRect stored = RectOf(note);
    if (fullSize_ && HasStoredSize(note)) {
        MoveToPlace(stored);
    } else if (!fullSize_) {
        MoveToPlace(RolledUpRect(stored));
    }
}

void CNoteDialog::LoadBody(const NoteRecord& note) {
    const fs::path path = NoteBodyPath(ProgramDirectory(), note.bodyFile);
    std::string rtf, reason;
    // A missing body (or a damaged name) leaves the body empty and the next save writes it. One
    // that is there but cannot be read, or is not a whole document, is the user's text all the
    // same: it is shown as far as it goes, never saved over.
    const ReadOutcome read = path.empty() ? ReadOutcome::kMissing : Files().ReadWhole(path, &rtf, &reason);
    if (read == ReadOutcome::kRead) {
        const StreamInResult in = StreamInRtf(Item(IDC_NOTE_BODY), rtf);
        if (!IsWholeRtf(rtf) || !in.ok()) reason = "内容不完整";
    }
    bodyUnreadable_ = read == ReadOutcome::kFailed || !reason.empty();
    if (bodyUnreadable_) {
        ShowError(Hwnd(), "便签内容无法读取: " + (reason.empty() ? std::string("无法打开文件") : reason) +
                              "\r\n原文件保持不变, 修改将另存为新的便签文件");
    }
    // The caret at the start, not the whole text selected for the first key to replace.
    CHARRANGE start{0, 0};
    SendMessageW(Item(IDC_NOTE_BODY), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
    SendMessageW(Item(IDC_NOTE_BODY), EM_SETMODIFY, FALSE, 0);
}

void CNoteDialog::BringOntoMonitor() {
    RECT r = WindowRect();
    if (MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    MoveTo(Hwnd(), MoveOntoArea(ToNoteRect(r), ToNoteRect(monitor.rcWork)));
}

void CNoteDialog::AddTooltip(int id, const std::string& text) {
    if (!tooltip_) return;
    std::wstring wide = Wide(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Hwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(Item(id));
    tool.lpszText = &wide[0];
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CNoteDialog::SetTooltip(int id, const std::string& text) {
    if (!tooltip_) return;
    std::wstring wide = Wide(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Hwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(Item(id));
    tool.lpszText = &wide[0];
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CNoteDialog::ApplyColours() {
    SendMessageW(Item(IDC_NOTE_BODY), EM_SETBKGNDCOLOR, 0, backColour_);
    for (CIconButton* button : {&hide_, &delete_, &roll_, &editSave_}) {
        button->SetBackColours(frameColour_, Darker(frameColour_, 12), Darker(frameColour_, 25));
        button->DropBackground();
    }
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

void CNoteDialog::Layout() {
    HWND controls[] = {Item(IDC_NOTE_BODY), Item(IDC_NOTE_HIDE), Item(IDC_NOTE_DELETE), Item(IDC_NOTE_ROLL),
                       Item(IDC_NOTE_EDITSAVE)};
    for (HWND control : controls) {
        if (!control) return;
    }
    RECT client{};
    GetClientRect(Hwnd(), &client);
    const int w = client.right, h = client.bottom;
    // Only a full-size window says what size to unroll to; a rolled-up one is never larger.
    if (fullSize_ && (Unscale(w, dpi_) > kNoteMinWidth || Unscale(h, dpi_) > kNoteMinHeight)) {
        rememberedWidth_ = Unscale(w, dpi_);
        rememberedHeight_ = Unscale(h, dpi_);
    }
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    auto S = [this](int v) { return Scale(v, dpi_); };
    SetWindowPos(controls[0], nullptr, S(2), S(kTitleStrip), w - S(4), std::max(0, h - S(50)), flags);
    SetWindowPos(controls[1], nullptr, w - S(60), S(4), S(kButton), S(kButton), flags);
    SetWindowPos(controls[2], nullptr, w - S(40), S(4), S(kButton), S(kButton), flags);
    SetWindowPos(controls[3], nullptr, w - S(20), S(4), S(kButton), S(kButton), flags);
    SetWindowPos(controls[4], nullptr, w - S(24), h - S(24), S(kButton), S(kButton), flags);
    // The title stops short of the buttons it would run under.
    titleRect_ = {S(4), S(2), std::max(S(4), w - S(62)), S(kTitleStrip)};
    footerRect_ = {S(4), h - S(kFooterStrip), w - S(8), h - 1};
}

void CNoteDialog::Paint() {
    PaintDC paint(Hwnd());
    RECT client{};
    GetClientRect(Hwnd(), &client);
    const int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0) return;
    MemoryDC memory = CreateMemoryDC(paint.get());
    BitmapHandle bitmap(CreateCompatibleBitmap(paint.get(), w, h));
    SelectGuard selectBitmap(memory.get(), bitmap.get());
    HDC dc = memory.get();
    FillSolid(dc, client, frameColour_);
    const int footerLine = h - Scale(kFooterStrip, dpi_);
    const RECT edges[] = {{0, 0, w, 1}, {0, h - 1, w, h}, {0, 0, 1, h}, {w - 1, 0, w, h},
                          {0, footerLine, w, footerLine + 1}};
    for (const RECT& edge : edges) FillSolid(dc, edge, kEdgeGrey);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    {
        // The dialog's font reads Chinese on every system; the device context's default may not.
        SelectGuard font(dc, titleFont_.get());
        RECT title = titleRect_;
        DrawTextW(dc, Wide(title_).c_str(), -1, &title, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    {
        SelectGuard font(dc, footerFont_.get());
        RECT footer = footerRect_;
        const TimeValue created = record_ ? record_->created : Now();
        DrawTextW(dc, Wide(NoteFooterText(created)).c_str(), -1, &footer, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    BitBlt(paint.get(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
}

LRESULT CNoteDialog::HitTest(LPARAM screenPoint) const {
    POINT p{static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
    ScreenToClient(Hwnd(), &p);
    RECT client{};
    GetClientRect(Hwnd(), &client);
    const int w = client.right, h = client.bottom;
    // A rolled-up note keeps its strip's size: no corner to drag.
    const int grip = Scale(kCornerGrip, dpi_);
    if (fullSize_ && p.x >= w - grip && p.x < w && p.y >= h - grip && p.y < h) return HTBOTTOMRIGHT;
    if (p.x >= 1 && p.x < w - 2 && p.y >= 1 && p.y < Scale(kTitleStrip, dpi_)) return HTCAPTION;
    return HTCLIENT;
}

void CNoteDialog::StorePlace() {
    if (!record_) return;
    // Failures here are not the user's business; the next save says it if it persists.
    if (StoreNotePlace(*record_, fullSize_, StoredPlace())) UpdateNote(*record_);
}

void CNoteDialog::RollUpOrUnroll() {
    const NoteRect window = StoredPlace();
    // The flag flips first, so the resize that follows stores the new state, not a full size
    // of 250 x 50.
    fullSize_ = !fullSize_;
    MoveToPlace(fullSize_ ? UnrolledRect(record_, window, rememberedWidth_, rememberedHeight_)
                          : RolledUpRect(window));
    StorePlace();
}

void CNoteDialog::SetEditing(bool editing) {
    editing_ = editing;
    SendMessageW(Item(IDC_NOTE_BODY), EM_SETREADONLY, editing ? FALSE : TRUE, 0);
    editSave_.SetIcon(editing ? IDI_NOTE_SAVE : IDI_NOTE_EDIT);
    SetTooltip(IDC_NOTE_EDITSAVE, editing ? "保存便签" : "编辑便签");
}

bool CNoteDialog::SaveIfEdited() {
    if (!editing_) return true;
    const bool bodyChanged = SendMessageW(Item(IDC_NOTE_BODY), EM_GETMODIFY, 0, 0) != 0;
    if (!bodyChanged && !changed_) return true;
    if (!Save()) return false;
    SetEditing(false);
    return true;
}

bool CNoteDialog::CloseNote() {
    if (!SaveIfEdited()) return false;
    DestroyWindow(Hwnd());
    return true;
}

bool CNoteDialog::Save() {
    std::string rtf;
    // Saved only when the control reported no error and the text is a whole document.
    if (StreamOutRtf(Item(IDC_NOTE_BODY), &rtf) != 0 || !IsWholeRtf(rtf)) {
        ShowError(Hwnd(), "便签没有保存: 便签内容无法读出");
        return false;
    }
    if (!record_) return SaveIntoNewRecord(rtf);
    // A row without a usable file name (empty, or damaged) gets a new one.
    std::string name = record_->bodyFile;
    // ... and so does one whose body could not be read, which stays as it was.
    if (bodyUnreadable_ || NoteBodyPath(ProgramDirectory(), name).empty()) {
        name = NewNoteBodyFileName(ProgramDirectory());
    }
    std::string error;
    if (!SaveNoteBody(Files(), ProgramDirectory(), name, rtf, &error)) {
        ShowError(Hwnd(), "便签没有保存: " + error);
        return false;
    }
    record_->bodyFile = name;
    bodyUnreadable_ = false;
    record_->title = TruncateGbk(title_, kNoteTitleBytes);
    record_->frameColour = frameColour_;
    record_->backgroundColour = backColour_;
    StoreNotePlace(*record_, fullSize_, StoredPlace());
    if (!UpdateNote(*record_)) {
        ShowError(Hwnd(), "便签没有保存: 数据库无法写入");
        return false;
    }
    SendMessageW(Item(IDC_NOTE_BODY), EM_SETMODIFY, FALSE, 0);
    changed_ = false;
    return true;
}

bool CNoteDialog::SaveIntoNewRecord(const std::string& rtf) {
    auto note = std::make_unique<NoteRecord>();
    note->bodyFile = NewNoteBodyFileName(ProgramDirectory());
    std::string error;
    if (!SaveNoteBody(Files(), ProgramDirectory(), note->bodyFile, rtf, &error)) {
        ShowError(Hwnd(), "便签没有保存: " + error);
        return false;
    }
    note->title = TruncateGbk(title_, kNoteTitleBytes);
    note->frameColour = frameColour_;
    note->backgroundColour = backColour_;
    note->created = Now();
    StoreNotePlace(*note, fullSize_, StoredPlace());
    if (fullSize_ == false) {
        // Never saved at full size: the size to unroll to is the one the window had.
        note->right = static_cast<std::int32_t>(note->left + rememberedWidth_);
        note->bottom = static_cast<std::int32_t>(note->top + rememberedHeight_);
    }
    const fs::path body = NoteBodyPath(ProgramDirectory(), note->bodyFile);
    NoteRecord* added = AddNote(note);
    if (!added) {
        // Without its row the file would be nobody's; the note stays in editing to try again.
        Files().Remove(body);
        ShowError(Hwnd(), "便签没有保存: 数据库无法写入");
        return false;
    }
    if (note) ownRecord_ = std::move(note);  // the collection holds another record under this id
    record_ = added;
    record_->window = this;
    SendMessageW(Item(IDC_NOTE_BODY), EM_SETMODIFY, FALSE, 0);
    changed_ = false;
    InvalidateRect(Hwnd(), &footerRect_, FALSE);  // the creation time is the record's now
    return true;
}

void CNoteDialog::Delete() {
    if (!record_) {
        DestroyWindow(Hwnd());
        return;
    }
    if (!AskYesNo(Hwnd(), "你确定要删除该记录?")) return;
    const std::int32_t id = record_->id;
    if (ownRecord_) {
        // The collection's record of this id is another one; its window must not outlive it.
        if (NoteRecord* other = FindNote(id)) {
            if (other->window) DestroyWindow(OfRecord(*other)->Hwnd());
        }
    }
    record_->window = nullptr;
    if (!DeleteNote(id, ProgramDirectory())) {
        record_->window = this;
        ShowError(Hwnd(), "便签删除失败: 数据库无法写入");
        return;
    }
    if (ownRecord_) {
        if (const fs::path body = NoteBodyPath(ProgramDirectory(), ownRecord_->bodyFile); !body.empty()) {
            Files().Remove(body);
        }
        ownRecord_.reset();
    }
    record_ = nullptr;  // freed with its row
    DestroyWindow(Hwnd());
}

void CNoteDialog::ChangeTitle() {
    CNoteTitleDialog dialog(title_, Hwnd());
    if (dialog.DoModal() != IDOK) return;
    title_ = dialog.Title();
    changed_ = true;
    SetWindowTextW(Hwnd(), Wide(title_).c_str());
    InvalidateRect(Hwnd(), &titleRect_, FALSE);
}

void CNoteDialog::ChangeColours() {
    CNoteColorsDialog dialog(frameColour_, backColour_, Hwnd());
    if (dialog.DoModal() != IDOK) return;
    frameColour_ = dialog.Frame();
    backColour_ = dialog.Background();
    changed_ = true;
    ApplyColours();
}

void CNoteDialog::ChangeFont() {
    HWND body = Item(IDC_NOTE_BODY);
    const CHARFORMAT2W current = SelectionFormat(body);
    const int dpi = static_cast<int>(WindowDpi(Hwnd()));
    LOGFONTW font = FontOf(current, dpi);
    COLORREF colour = TextColourOf(current);
    if (!CurrentPrompts().ChooseTextFont(Hwnd(), &font, &colour)) return;
    CHARFORMAT2W chosen = FormatOf(font, colour, dpi);
    SendMessageW(body, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&chosen));
    changed_ = true;
}

void CNoteDialog::ChangeTextColour() {
    HWND body = Item(IDC_NOTE_BODY);
    COLORREF colour = TextColourOf(SelectionFormat(body));
    if (!CurrentPrompts().ChooseColour(Hwnd(), &colour)) return;
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.dwEffects = 0;  // the automatic colour off
    format.crTextColor = colour;
    SendMessageW(body, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    changed_ = true;
}

void CNoteDialog::ShowBodyMenu() {
    if (!editing_) {
        CurrentPrompts().Message(Hwnd(), Wide(kViewingHint), Wide("操作提示"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    POINT at{};
    GetCursorPos(&at);
    TrackResourcePopup(Hwnd(), IDR_POPUPS, POPUP_NOTE, at);
}

void CNoteDialog::InsertTab() {
    if (!editing_) return;  // a note being viewed keeps its text
    HWND body = Item(IDC_NOTE_BODY);
    CHARRANGE selection{};
    SendMessageW(body, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    selection.cpMax = selection.cpMin;
    SendMessageW(body, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    SendMessageW(body, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
}

bool CNoteDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDC_NOTE_HIDE: CloseNote(); return true;
    case IDC_NOTE_DELETE: Delete(); return true;
    case IDC_NOTE_ROLL: RollUpOrUnroll(); return true;
    case IDC_NOTE_EDITSAVE:
        if (!editing_) {
            SetEditing(true);
        } else if (Save()) {
            SetEditing(false);
        }
        return true;
    case ID_NOTE_TITLE: ChangeTitle(); return true;
    case ID_NOTE_APPEARANCE: ChangeColours(); return true;
    case ID_NOTE_FONT: ChangeFont(); return true;
    case ID_NOTE_TEXTCOLOR: ChangeTextColour(); return true;
    default: return CDialog::OnCommand(id, code, control);
    }
}

INT_PTR CNoteDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return TRUE;
    case WM_ERASEBKGND:
        return SetResult(1);
    case WM_NCHITTEST:
        return SetResult(HitTest(lParam));
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {Scale(kNoteMinWidth, dpi_), Scale(kNoteMinHeight, dpi_)};
        return TRUE;
    }
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), lParam);
        return SetResult(0);
    case WM_SIZE:
        Layout();
        StorePlace();
        InvalidateRect(Hwnd(), nullptr, TRUE);
        return TRUE;
    case WM_MOVE:
        StorePlace();
        return TRUE;
    case WM_DESTROY:
        if (record_) record_->window = nullptr;
        record_ = nullptr;
        return TRUE;
    default:
        return CDialog::HandleMessage(message, wParam, lParam);
    }
}

void OpenNewNote(const NoteWindowEnvironment& environment) { CNoteDialog::Open(kNewNoteId, environment); }

void ToggleNoteWindow(std::int32_t id, const NoteWindowEnvironment& environment) {
    NoteRecord* note = FindNote(id);
    if (!note) return;
    if (CNoteDialog* open = CNoteDialog::OfRecord(*note)) {
        open->CloseNote();
    } else {
        CNoteDialog::Open(id, environment);
    }
}

bool CloseNoteWindows() {
    std::vector<CNoteDialog*> notes;
    EnumThreadWindows(GetCurrentThreadId(), CollectNotes, reinterpret_cast<LPARAM>(&notes));
    bool all = true;
    for (CNoteDialog* note : notes) all = note->CloseNote() && all;
    return all;
}

}  // namespace rilo
