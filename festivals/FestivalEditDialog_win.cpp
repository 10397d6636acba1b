#include "festivals/FestivalEditDialog_win.h"

#include "calendar/CalendarNames.h"
#include "resources/resource.h"
#include "ui/DataExchange_win.h"
#include "ui/ListHelpers_win.h"
#include "ui/Prompts_win.h"

namespace rilo {

LRESULT CClickOnlyButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A button tells its parent of a click while it handles one of these.
    const bool click = message == WM_LBUTTONUP || message == WM_KEYUP || message == BM_CLICK;
    if (click) ++depth_;
    const LRESULT result = DefaultHandling(message, wParam, lParam);
    if (click) --depth_;
    return result;
}

CFestivalEditDialog::CFestivalEditDialog(int type, const FestivalRecord* editing, HWND parent)
    : CDialog(IDD_FESTIVAL_EDIT, parent),
      type_(type),
      editing_(editing != nullptr),
      record_(editing ? *editing : NewFestivalRecord(type)),
      colour_(static_cast<COLORREF>(record_.colour)) {}

BOOL CFestivalEditDialog::OnInitDialog() {
    save_.Attach(Item(IDOK));
    cancel_.Attach(Item(IDCANCEL));
    colourSwatch_.Attach(Item(IDC_FESTEDIT_COLOR));
    FillList(Item(IDC_FESTEDIT_MONTH), FestivalMonthChoices());
    FillList(Item(IDC_FESTEDIT_DAY), FestivalDayChoices(type_));
    FillList(Item(IDC_FESTEDIT_WEEKNUMBER), FestivalWeekNumberChoices());
    FillList(Item(IDC_FESTEDIT_WEEKDAY), std::vector<std::string>(WeekdayNames, WeekdayNames + 7));
    FillList(Item(IDC_FESTEDIT_ORDER), FestivalPriorityChoices());
    SendMessageW(Item(IDC_FESTEDIT_NAME), EM_SETLIMITTEXT, kFestivalNameInputBytes, 0);
    const bool weekday = type_ == kFestivalWeekday;
    ShowWindow(Item(IDC_FESTEDIT_DAY), weekday ? SW_HIDE : SW_SHOW);
    ShowWindow(Item(IDC_FESTEDIT_WEEKNUMBER), weekday ? SW_SHOW : SW_HIDE);
    ShowWindow(Item(IDC_FESTEDIT_WEEKDAY), weekday ? SW_SHOW : SW_HIDE);
    Show(FestivalFormOf(record_, type_));
    CentreOnDesktop(Hwnd());
    return TRUE;
}

void CFestivalEditDialog::Show(const FestivalForm& form) {
    SetItemTextGbk(Hwnd(), IDC_FESTEDIT_NAME, form.name);
    SetCheck(Hwnd(), IDC_FESTEDIT_SHOWN, form.shown);
    SetItemTextGbk(Hwnd(), IDC_FESTEDIT_BEGINYEAR, form.beginYear);
    colour_ = static_cast<COLORREF>(form.colour);
    SelectListItem(Item(IDC_FESTEDIT_MONTH), form.monthIndex);
    SelectListItem(Item(IDC_FESTEDIT_DAY), form.dayIndex);
    SelectListItem(Item(IDC_FESTEDIT_WEEKNUMBER), form.weekNumberIndex);
    SelectListItem(Item(IDC_FESTEDIT_WEEKDAY), form.weekdayIndex);
    SelectListItem(Item(IDC_FESTEDIT_ORDER), form.priorityIndex);
    InvalidateRect(Item(IDC_FESTEDIT_COLOR), nullptr, TRUE);
}

FestivalForm CFestivalEditDialog::ReadControls() const {
    FestivalForm form;
    form.name = GetItemTextGbk(Hwnd(), IDC_FESTEDIT_NAME);
    form.shown = GetCheck(Hwnd(), IDC_FESTEDIT_SHOWN);
    form.beginYear = GetItemTextGbk(Hwnd(), IDC_FESTEDIT_BEGINYEAR);
    form.colour = static_cast<std::uint32_t>(colour_);
    form.monthIndex = SelectedListItem(Item(IDC_FESTEDIT_MONTH));
    form.dayIndex = SelectedListItem(Item(IDC_FESTEDIT_DAY));
    form.weekNumberIndex = SelectedListItem(Item(IDC_FESTEDIT_WEEKNUMBER));
    form.weekdayIndex = SelectedListItem(Item(IDC_FESTEDIT_WEEKDAY));
    form.priorityIndex = SelectedListItem(Item(IDC_FESTEDIT_ORDER));
    return form;
}

bool CFestivalEditDialog::Save() {
    if (!ItemTextFitsGbk(Hwnd(), IDC_FESTEDIT_NAME)) {
        ShowError(Hwnd(), "节日名称含有不能保存的字符, 请换用其他文字。");
        return false;
    }
    const FestivalForm form = ReadControls();
    const std::string refusal = ValidateFestivalForm(form, type_);
    if (!refusal.empty()) {
        ShowError(Hwnd(), refusal);
        return false;
    }
    const FestivalRecord next = FestivalFromForm(form, type_, record_);
    std::string error;
    std::int32_t id = next.id;
    const bool stored = editing_ ? StoreEditedFestival(next, &error) : StoreNewFestival(next, &id, &error);
    if (!stored) {
        ShowError(Hwnd(), "节日没有保存到数据文件: " + error, MB_ICONSTOP);
        return false;
    }
    savedId_ = id;
    EndDialog(IDOK);
    return true;
}

void CFestivalEditDialog::ChooseColour() {
    COLORREF chosen = colour_;
    if (!CurrentPrompts().ChooseColour(Hwnd(), &chosen)) return;
    colour_ = chosen;
    InvalidateRect(Item(IDC_FESTEDIT_COLOR), nullptr, TRUE);
}

INT_PTR CFestivalEditDialog::OnCtlColor(HDC dc, HWND control, UINT message) {
    if (message == WM_CTLCOLORSTATIC && control == Item(IDC_FESTEDIT_COLOR)) {
        return brushes_.Answer(dc, colour_, colour_);
    }
    return 0;
}

bool CFestivalEditDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
    case IDOK:
        // Enter arrives as IDOK too, and is swallowed; only the button's own click saves.
        if (code == BN_CLICKED && save_.Clicking()) Save();
        return true;
    case IDCANCEL:
        if (code == BN_CLICKED && cancel_.Clicking()) EndDialog(IDCANCEL);
        return true;
    case IDC_FESTEDIT_COLOR:
        if (code == STN_CLICKED) ChooseColour();
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

}  // namespace rilo
