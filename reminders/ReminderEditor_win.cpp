#include "reminders/ReminderEditor_win.h"

#include <mmsystem.h>
#include <richedit.h>

#include <cstdio>
#include <ctime>
#include <set>

#include "calendar/CalendarNames.h"
#include "resources/resource.h"
#include "ui/DataExchange_win.h"
#include "ui/Files_win.h"
#include "ui/Gdi_win.h"
#include "ui/ListHelpers_win.h"
#include "ui/Prompts_win.h"
#include "ui/RichEdit_win.h"
#include "ui/SystemActions_win.h"
#include "ui/SystemTime_win.h"
#include "ui/WideText_win.h"

namespace rilo {

namespace {

// The radios of the rule page in frequency order.
constexpr int kFrequencyRadios[] = {IDC_REMDATE_ONCE,    IDC_REMDATE_HOURLY,  IDC_REMDATE_DAILY,
                                    IDC_REMDATE_WEEKLY,  IDC_REMDATE_MONTHLY, IDC_REMDATE_YEARLY,
                                    IDC_REMDATE_LUNARYEARLY};
static_assert(sizeof kFrequencyRadios / sizeof kFrequencyRadios[0] == kReminderLunarYearly + 1,
              "one radio per frequency code");
constexpr int kFontSizeFirst = 8, kFontSizeLast = 35;

std::vector<std::string> Numbers(int first, int last, const char* format) {
    std::vector<std::string> texts;
    for (int n = first; n <= last; ++n) {
        char text[16];
        std::snprintf(text, sizeof text, format, n);
        texts.emplace_back(text);
    }
    return texts;
}

int CALLBACK CollectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM names) {
    const std::wstring name = font->lfFaceName;
    // Vertical faces ("@宋体") and names the GBK texts of the table cannot hold are left out.
    if (!name.empty() && name[0] != L'@' && Wide(Gbk(name)) == name) {
        reinterpret_cast<std::set<std::wstring>*>(names)->insert(name);
    }
    return 1;
}

std::set<std::wstring> FontFamilies() {
    std::set<std::wstring> names;
    WindowDC screen(nullptr);
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(screen.get(), &wanted, CollectFamily, reinterpret_cast<LPARAM>(&names), 0);
    return names;
}

PickerDate DateOf(TimeValue t) {
    std::tm tm{};
    if (!ToLocalTime(t, &tm)) return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

SYSTEMTIME SystemTimeOf(TimeValue t) {
    std::tm tm{};
    if (!ToLocalTime(t, &tm)) return SYSTEMTIME{};
    return MakeSystemTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// The chosen entry's value, or the stored one when the list has no entry for it.
int ChosenOr(HWND box, int offset, int stored) {
    const int index = SelectedListItem(box);
    return index >= 0 ? index + offset : stored;
}

// Selects the entry of `value`; a value the list lacks leaves nothing chosen.
void SelectValue(HWND box, int value, int offset) {
    const int index = value - offset;
    SelectListItem(box, index >= 0 && index < ListItemCount(box) ? index : -1);
}

// A path kept only when it names a readable file, cut to the column's bytes.
std::string ReadablePath(HWND page, int id) {
    const std::string path = GetItemTextGbk(page, id, kReminderPathBytes);
    return !path.empty() && FileIsReadable(Wide(path)) ? path : std::string();
}

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    const auto cut = folder.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : folder.substr(0, cut + 1);
}

}  // namespace

CReminderEditor::CReminderEditor(HWND owner, const ReminderRecord* record)
    : CDialog(IDD_REMINDER_EDIT, owner),
      editing_(record != nullptr),
      shown_(record ? *record : NewReminderDefaults(Now())),
      bodyPage_(IDD_REMINDER_PAGE_BODY, [this](int id, int code, HWND) { return OnPageCommand(id, code); }),
      datePage_(IDD_REMINDER_PAGE_DATE, [this](int id, int code, HWND) { return OnPageCommand(id, code); }),
      extraPage_(IDD_REMINDER_PAGE_EXTRA, [this](int id, int code, HWND) { return OnPageCommand(id, code); }) {
    LoadRichEditClasses();
}

void CReminderEditor::OwnItself() { ownsItself_ = true; }

BOOL CReminderEditor::OnInitDialog() {
    CentreOnDesktop(Hwnd());
    time_.Attach(Item(IDC_REMEDIT_TIME));
    time_.SetFormat(L"HH:mm:ss");
    start_.Attach(Item(IDC_REMEDIT_STARTDATE));
    start_.SetFormat(L"yyyy-MM-dd");
    end_.Attach(Item(IDC_REMEDIT_ENDDATE));
    end_.SetFormat(L"yyyy-MM-dd");
    tabs_.Attach(Item(IDC_REMEDIT_TABS));
    tabs_.AddPage(bodyPage_, Wide("基本资料"));
    tabs_.AddPage(datePage_, Wide("提醒日期"));
    tabs_.AddPage(extraPage_, Wide("附加设置"));
    AddNotifyRoute([this](const NMHDR* header, LRESULT* result) { return tabs_.HandleNotify(header, result); });
    date_.Attach(GetDlgItem(datePage_.Hwnd(), IDC_REMDATE_DATE));
    date_.SetFormat(L"yyyy-MM-dd");
    textColour_.AttachButton(GetDlgItem(bodyPage_.Hwnd(), IDC_REMBODY_TEXTCOLOR));
    backColour_.AttachButton(GetDlgItem(bodyPage_.Hwnd(), IDC_REMBODY_BACKCOLOR));
    FillLists();
    Show(shown_);
    tabs_.Select(0);
    SetFocus(Item(IDC_REMEDIT_SUBJECT));
    return FALSE;
}

void CReminderEditor::FillLists() {
    FillList(Item(IDC_REMEDIT_CATEGORY), std::vector<std::string>(ReminderClassNames, ReminderClassNames + kReminderClassCount));
    HWND body = bodyPage_.Hwnd();
    HWND faces = GetDlgItem(body, IDC_REMBODY_FONTFACE);
    ClearList(faces);
    for (const std::wstring& name : FontFamilies()) AddListItem(faces, Gbk(name));
    FillList(GetDlgItem(body, IDC_REMBODY_FONTSIZE), Numbers(kFontSizeFirst, kFontSizeLast, "%d"));
    HWND rule = datePage_.Hwnd();
    FillList(GetDlgItem(rule, IDC_REMDATE_MINUTE), Numbers(0, 59, "%d"));
    FillList(GetDlgItem(rule, IDC_REMDATE_DAYINTERVAL), Numbers(1, 30, "%d"));
    FillList(GetDlgItem(rule, IDC_REMDATE_WEEKINTERVAL), Numbers(1, 52, "%d"));
    FillList(GetDlgItem(rule, IDC_REMDATE_MONTHINTERVAL), Numbers(1, 11, "%d个"));
    FillList(GetDlgItem(rule, IDC_REMDATE_MONTHDAY), Numbers(1, 31, "%d日"));
    FillList(GetDlgItem(rule, IDC_REMDATE_YEARMONTH), Numbers(1, 12, "%d"));
    FillList(GetDlgItem(rule, IDC_REMDATE_YEARDAY), Numbers(1, 31, "%d日"));
    std::vector<std::string> months, days;
    for (int m = 1; m <= 12; ++m) months.push_back(LunarMonthName(m));
    for (int d = 1; d <= 30; ++d) days.push_back(LunarDayName(d));
    FillList(GetDlgItem(rule, IDC_REMDATE_LUNARMONTH), months);
    FillList(GetDlgItem(rule, IDC_REMDATE_LUNARDAY), days);
    std::vector<std::string> actions;
    for (int a = kActionNone; a <= kActionRunProgram; ++a) actions.emplace_back(ReminderActionLabel(a));
    FillList(GetDlgItem(extraPage_.Hwnd(), IDC_REMEXTRA_ACTION), actions);
}

void CReminderEditor::Show(const ReminderRecord& r) {
    SetItemTextGbk(Hwnd(), IDC_REMEDIT_SUBJECT, r.subject);
    SelectValue(Item(IDC_REMEDIT_CATEGORY), r.category, 0);
    const int tod = r.timeOfDay >= 0 && r.timeOfDay < 86400 ? r.timeOfDay : 0;
    time_.SetTime({tod / 3600, tod / 60 % 60, tod % 60});
    start_.SetDate(DateOf(r.startTime));
    end_.SetValue(SystemTimeOf(r.endTime - 86400));
    SetCheck(Hwnd(), IDC_REMEDIT_ENABLED, r.enabled);
    SetCheck(Hwnd(), IDC_REMEDIT_POPUP, r.popup);

    HWND body = bodyPage_.Hwnd();
    SelectListText(GetDlgItem(body, IDC_REMBODY_FONTFACE), r.fontName);
    SelectValue(GetDlgItem(body, IDC_REMBODY_FONTSIZE), r.fontSize, kFontSizeFirst);
    SetCheck(body, IDC_REMBODY_BOLD, r.bold);
    SetCheck(body, IDC_REMBODY_ITALIC, r.italic);
    SetCheck(body, IDC_REMBODY_UNDERLINE, r.underline);
    textColour_.SetColour(static_cast<COLORREF>(r.textColour) & 0xFFFFFF);
    backColour_.SetColour(static_cast<COLORREF>(r.backgroundColour) & 0xFFFFFF);
    SetDlgItemTextW(body, IDC_REMBODY_TEXT, Wide(r.body).c_str());
    ApplyBodyLook();

    HWND rule = datePage_.Hwnd();
    date_.SetDate({r.year, r.month, r.day});
    for (int f = 0; f <= kReminderLunarYearly; ++f) SetCheck(rule, kFrequencyRadios[f], r.frequency == f);
    SelectValue(GetDlgItem(rule, IDC_REMDATE_MINUTE), r.minute, 0);
    SelectValue(GetDlgItem(rule, IDC_REMDATE_DAYINTERVAL), r.dayInterval, 1);
    SelectValue(GetDlgItem(rule, IDC_REMDATE_WEEKINTERVAL), r.weekInterval, 1);
    SelectValue(GetDlgItem(rule, IDC_REMDATE_MONTHINTERVAL), r.monthInterval, 1);
    // The day fields of the other rules start at their first entry.
    SelectValue(GetDlgItem(rule, IDC_REMDATE_MONTHDAY), r.frequency == kReminderMonthly ? r.day : 1, 1);
    SelectValue(GetDlgItem(rule, IDC_REMDATE_YEARMONTH), r.frequency == kReminderYearly ? r.month : 1, 1);
    SelectValue(GetDlgItem(rule, IDC_REMDATE_YEARDAY), r.frequency == kReminderYearly ? r.day : 1, 1);
    const bool lunar = r.frequency == kReminderLunarYearly;
    SelectValue(GetDlgItem(rule, IDC_REMDATE_LUNARMONTH), lunar ? r.month : 1, 1);
    SelectValue(GetDlgItem(rule, IDC_REMDATE_LUNARDAY), lunar ? r.day : 1, 1);
    SetCheck(rule, IDC_REMDATE_LUNARLEAP, lunar && r.leapMonth);
    OfferLeapMonth();
    for (int d = 0; d < 7; ++d) SetCheck(rule, IDC_REMDATE_SUNDAY + d, r.weekdays[d]);

    HWND extra = extraPage_.Hwnd();
    SetItemTextGbk(extra, IDC_REMEXTRA_SOUNDFILE, r.soundFile);
    SelectValue(GetDlgItem(extra, IDC_REMEXTRA_ACTION), r.action, 0);
    SetCheck(extra, IDC_REMEXTRA_CONFIRM, r.confirm);
    SetItemTextGbk(extra, IDC_REMEXTRA_PROGRAM, r.programPath);
}

ReminderForm CReminderEditor::ReadForm() const {
    ReminderForm form;
    ReminderRecord& r = form.record;
    AlarmRule& rule = form.rule;
    const ReminderRecord& kept = shown_;
    r.id = kept.id;
    r.lastAlarmTime = kept.lastAlarmTime;
    r.subject = GetItemTextGbk(Hwnd(), IDC_REMEDIT_SUBJECT, kReminderSubjectBytes);
    r.category = static_cast<std::uint8_t>(ChosenOr(Item(IDC_REMEDIT_CATEGORY), 0, kept.category));
    const PickerTime at = time_.Time();
    rule.hour = at.hour, rule.minute = at.minute, rule.second = at.second;
    const PickerDate start = start_.Date();
    form.startYear = start.year, form.startMonth = start.month, form.startDay = start.day;
    const SYSTEMTIME end = end_.Value();
    form.endYear = end.wYear, form.endMonth = end.wMonth, form.endDay = end.wDay;
    form.endHour = end.wHour, form.endMinute = end.wMinute, form.endSecond = end.wSecond;
    r.enabled = static_cast<std::uint8_t>(GetCheck(Hwnd(), IDC_REMEDIT_ENABLED));
    r.popup = static_cast<std::uint8_t>(GetCheck(Hwnd(), IDC_REMEDIT_POPUP));

    HWND body = bodyPage_.Hwnd();
    HWND faces = GetDlgItem(body, IDC_REMBODY_FONTFACE);
    r.fontName = SelectedListItem(faces) >= 0 ? SelectedListText(faces) : kept.fontName;
    r.fontSize = ChosenOr(GetDlgItem(body, IDC_REMBODY_FONTSIZE), kFontSizeFirst, kept.fontSize);
    r.bold = static_cast<std::uint8_t>(GetCheck(body, IDC_REMBODY_BOLD));
    r.italic = static_cast<std::uint8_t>(GetCheck(body, IDC_REMBODY_ITALIC));
    r.underline = static_cast<std::uint8_t>(GetCheck(body, IDC_REMBODY_UNDERLINE));
    r.textColour = textColour_.Colour();
    r.backgroundColour = backColour_.Colour();
    r.body = Gbk(RichEditText(GetDlgItem(body, IDC_REMBODY_TEXT)));  // cut to its bytes when stored

    HWND page = datePage_.Hwnd();
    rule.frequency = kept.frequency;
    for (int f = 0; f <= kReminderLunarYearly; ++f) {
        if (GetCheck(page, kFrequencyRadios[f])) rule.frequency = f;
    }
    const PickerDate date = date_.Date();
    rule.year = date.year, rule.month = date.month, rule.day = date.day;
    rule.everyMinute = ChosenOr(GetDlgItem(page, IDC_REMDATE_MINUTE), 0, kept.minute);
    rule.dayInterval = ChosenOr(GetDlgItem(page, IDC_REMDATE_DAYINTERVAL), 1, kept.dayInterval);
    rule.weekInterval = ChosenOr(GetDlgItem(page, IDC_REMDATE_WEEKINTERVAL), 1, kept.weekInterval);
    rule.monthInterval = ChosenOr(GetDlgItem(page, IDC_REMDATE_MONTHINTERVAL), 1, kept.monthInterval);
    rule.monthDay = ChosenOr(GetDlgItem(page, IDC_REMDATE_MONTHDAY), 1, kept.day);
    rule.yearMonth = ChosenOr(GetDlgItem(page, IDC_REMDATE_YEARMONTH), 1, kept.month);
    rule.yearDay = ChosenOr(GetDlgItem(page, IDC_REMDATE_YEARDAY), 1, kept.day);
    rule.lunarMonth = ChosenOr(GetDlgItem(page, IDC_REMDATE_LUNARMONTH), 1, kept.month);
    rule.lunarDay = ChosenOr(GetDlgItem(page, IDC_REMDATE_LUNARDAY), 1, kept.day);
    rule.lunarLeap = GetCheck(page, IDC_REMDATE_LUNARLEAP);
    for (int d = 0; d < 7; ++d) rule.weekdays[d] = static_cast<std::uint8_t>(GetCheck(page, IDC_REMDATE_SUNDAY + d));

    HWND extra = extraPage_.Hwnd();
    r.soundFile = ReadablePath(extra, IDC_REMEXTRA_SOUNDFILE);
    r.playSound = r.soundFile.empty() ? 0 : 1;
    r.action = static_cast<std::uint8_t>(ChosenOr(GetDlgItem(extra, IDC_REMEXTRA_ACTION), 0, kept.action));
    r.confirm = static_cast<std::uint8_t>(GetCheck(extra, IDC_REMEXTRA_CONFIRM));
    r.programPath = ReadablePath(extra, IDC_REMEXTRA_PROGRAM);
    return form;
}

bool CReminderEditor::Save() {
    if (!ItemTextFitsGbk(Hwnd(), IDC_REMEDIT_SUBJECT)) {
        ShowError(Hwnd(), "提醒主题含有不能保存的字符, 请换用其他文字", MB_ICONERROR);
        return false;
    }
    ReminderForm form = ReadForm();
    const std::string refusal = CompleteReminder(&form, Now());
    if (!refusal.empty()) {
        ShowError(Hwnd(), refusal, MB_ICONERROR);
        return false;
    }
    const ReminderSave outcome = SaveReminder(&form.record, editing_);
    if (outcome != ReminderSave::kSaved) {
        ShowError(Hwnd(), ReminderSaveFailureText(outcome), MB_ICONSTOP);
        return false;
    }
    saved_ = form.record;
    Close(IDOK);
    return true;
}

void CReminderEditor::ApplyBodyLook() {
    HWND body = bodyPage_.Hwnd();
    HWND edit = GetDlgItem(body, IDC_REMBODY_TEXT);
    HWND faces = GetDlgItem(body, IDC_REMBODY_FONTFACE);
    const std::wstring face = Wide(SelectedListItem(faces) >= 0 ? SelectedListText(faces) : shown_.fontName);
    const int size = ChosenOr(GetDlgItem(body, IDC_REMBODY_FONTSIZE), kFontSizeFirst, shown_.fontSize);
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_CHARSET;
    format.yHeight = (size > 0 ? size : 10) * 20;
    format.crTextColor = textColour_.Colour();
    format.bCharSet = DEFAULT_CHARSET;
    if (GetCheck(body, IDC_REMBODY_BOLD)) format.dwEffects |= CFE_BOLD;
    if (GetCheck(body, IDC_REMBODY_ITALIC)) format.dwEffects |= CFE_ITALIC;
    if (GetCheck(body, IDC_REMBODY_UNDERLINE)) format.dwEffects |= CFE_UNDERLINE;
    lstrcpynW(format.szFaceName, face.c_str(), LF_FACESIZE);
    // The whole text and whatever is typed next.
    SendMessageW(edit, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    SendMessageW(edit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    SendMessageW(edit, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(backColour_.Colour()));
}

// Only months that some year of the table repeats can be chosen as a leap month.
void CReminderEditor::OfferLeapMonth() {
    HWND rule = datePage_.Hwnd();
    const int month = SelectedListItem(GetDlgItem(rule, IDC_REMDATE_LUNARMONTH)) + 1;
    const bool possible = LunarMonthCanBeLeap(month);
    if (!possible) SetCheck(rule, IDC_REMDATE_LUNARLEAP, 0);
    EnableWindow(GetDlgItem(rule, IDC_REMDATE_LUNARLEAP), possible ? TRUE : FALSE);
}

void CReminderEditor::ToggleListening() {
    HWND button = GetDlgItem(extraPage_.Hwnd(), IDC_REMEXTRA_SOUNDPLAY);
    if (listening_) {
        CurrentSystemActions().StopSound();
        listening_ = false;
        SetWindowTextW(button, Wide("播放").c_str());
        return;
    }
    const std::wstring path = Wide(GetItemTextGbk(extraPage_.Hwnd(), IDC_REMEXTRA_SOUNDFILE));
    if (path.empty() || !FileIsReadable(path)) return;
    if (!CurrentSystemActions().PlaySoundFile(path, SND_ASYNC | SND_NODEFAULT)) return;
    listening_ = true;
    SetWindowTextW(button, Wide("停止").c_str());
}

void CReminderEditor::BrowseSound() {
    HWND extra = extraPage_.Hwnd();
    std::wstring path = Wide(GetItemTextGbk(extra, IDC_REMEXTRA_SOUNDFILE));
    // The program's own alarm sound is the first choice offered.
    if (path.empty()) path = ProgramFolder() + L"sound\\alarm.wav";
    // PlaySound plays wave files only.
    const std::vector<FileFilter> filters = {{L"WAV Files(*.wav)", L"*.wav"}};
    if (CurrentPrompts().ChooseOpenFile(Hwnd(), filters, &path)) {
        SetItemTextGbk(extra, IDC_REMEXTRA_SOUNDFILE, Gbk(path));
    }
}

void CReminderEditor::BrowseProgram() {
    HWND extra = extraPage_.Hwnd();
    std::wstring path = Wide(GetItemTextGbk(extra, IDC_REMEXTRA_PROGRAM));
    const std::vector<FileFilter> filters = {
        {L"Execute Files(*.exe)", L"*.exe"}, {L"Batch Files(*.bat)", L"*.bat"}, {L"All Files(*.*)", L"*.*"}};
    if (CurrentPrompts().ChooseOpenFile(Hwnd(), filters, &path)) {
        SetItemTextGbk(extra, IDC_REMEXTRA_PROGRAM, Gbk(path));
    }
}

bool CReminderEditor::OnPageCommand(int id, int code) {
    switch (id) {
    case IDC_REMBODY_FONTFACE:
    case IDC_REMBODY_FONTSIZE:
        if (code == CBN_SELCHANGE) ApplyBodyLook();
        return true;
    case IDC_REMBODY_BOLD:
    case IDC_REMBODY_ITALIC:
    case IDC_REMBODY_UNDERLINE:
        if (code == BN_CLICKED) ApplyBodyLook();
        return true;
    case IDC_REMBODY_TEXTCOLOR:
    case IDC_REMBODY_BACKCOLOR:
        if (code == kColourChanged) ApplyBodyLook();
        return true;
    case IDC_REMDATE_LUNARMONTH:
        if (code == CBN_SELCHANGE) OfferLeapMonth();
        return true;
    case IDC_REMEXTRA_SOUNDPLAY:
        if (code == BN_CLICKED) ToggleListening();
        return true;
    case IDC_REMEXTRA_SOUNDBROWSE:
        if (code == BN_CLICKED) BrowseSound();
        return true;
    case IDC_REMEXTRA_PROGRAMBROWSE:
        if (code == BN_CLICKED) BrowseProgram();
        return true;
    default:
        return false;
    }
}

bool CReminderEditor::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDC_REMEDIT_SAVE:
        if (code == BN_CLICKED) Save();
        return true;
    case IDC_REMEDIT_CLOSE:
        if (code == BN_CLICKED) Close(IDCANCEL);
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

void CReminderEditor::Close(INT_PTR result) {
    // A sound being listened to ends with the editor, not at some later moment.
    if (listening_) {
        CurrentSystemActions().StopSound();
        listening_ = false;
    }
    EndDialog(result);
}

void CReminderEditor::OnFinalMessage() {
    if (ownsItself_) delete this;
}

INT_PTR EditReminderModal(HWND owner, ReminderRecord* record) {
    CReminderEditor editor(owner, record);
    const INT_PTR result = editor.DoModal();
    if (result != IDOK) return IDCANCEL;
    if (record) *record = editor.Saved();
    return IDOK;
}

HWND EditReminderModeless(HWND owner, const ReminderRecord& record) {
    auto* editor = new CReminderEditor(owner, &record);
    editor->OwnItself();
    HWND hwnd = editor->CreateModeless();
    if (!hwnd) {
        delete editor;
        return nullptr;
    }
    ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

}  // namespace rilo
