// "提醒信息": creates or changes one reminder. The common fields on top, three pages below:
// the body and its look, the recurrence rule, the sound and the action.
#pragma once

#include <windows.h>

#include <functional>

#include "reminders/ReminderRules.h"
#include "ui/ColourButton_win.h"
#include "ui/DateTimePicker_win.h"
#include "ui/Dialog_win.h"
#include "ui/TabPages_win.h"

namespace rilo {

// A page of the editor: a child dialog whose commands go to the editor.
class CEditorPage : public CDialog {
public:
    using CommandHandler = std::function<bool(int id, int code, HWND control)>;
    CEditorPage(UINT templateId, CommandHandler handler) : CDialog(templateId), handler_(std::move(handler)) {}

protected:
    bool OnCommand(int id, int code, HWND control) override {
        return (handler_ && handler_(id, code, control)) || CDialog::OnCommand(id, code, control);
    }

private:
    CommandHandler handler_;
};

class CReminderEditor : public CDialog {
public:
    // `record` null: a new reminder. A save reaches the windows that show reminders through the
    // store.
    CReminderEditor(HWND owner, const ReminderRecord* record);

    // The record as the last successful save stored it.
    const ReminderRecord& Saved() const { return saved_; }
    // Makes the editor delete itself once its window is gone.
    void OwnItself();

    // The editor's fields as a form, before the alarm is worked out.
    ReminderForm ReadForm() const;
    // Checks and stores; true when stored (the editor then closes).
    bool Save();

    HWND BodyPage() const { return bodyPage_.Hwnd(); }
    HWND DatePage() const { return datePage_.Hwnd(); }
    HWND ExtraPage() const { return extraPage_.Hwnd(); }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnClose() override { Close(IDCANCEL); }
    void OnFinalMessage() override;

private:
    bool OnPageCommand(int id, int code);
    void FillLists();
    void Show(const ReminderRecord& record);
    void ApplyBodyLook();
    void OfferLeapMonth();
    void ToggleListening();
    void BrowseSound();
    void BrowseProgram();
    void Close(INT_PTR result);

    bool editing_;
    ReminderRecord shown_;  // what opened the editor: the values kept where a list has no entry
    ReminderRecord saved_;
    bool ownsItself_ = false;
    bool listening_ = false;
    CDateTimePicker time_, start_, end_, date_;
    CEditorPage bodyPage_, datePage_, extraPage_;
    CTabPages tabs_;
    CColourButton textColour_, backColour_;
};

// Runs the editor modally; IDOK after a successful save, with `record` (when given) holding
// the saved values, IDCANCEL otherwise.
INT_PTR EditReminderModal(HWND owner, ReminderRecord* record);
// Opens the editor on a copy of `record` and returns at once; the editor deletes itself when
// it is closed. nullptr on failure.
HWND EditReminderModeless(HWND owner, const ReminderRecord& record);

}  // namespace rilo
