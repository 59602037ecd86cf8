#ifndef TAVOLUX_DIALOGS_H
#define TAVOLUX_DIALOGS_H

#include <wx/msgdlg.h>
#include <wx/testing.h>

// What a message box showed, as captured by ExpectMessageBox.
struct ShownMessage
{
    wxString message;
    wxString caption;
    long style = 0;
    bool shown = false;
};

// An expectation for wxTEST_DIALOG that records the message box's text and
// answers it with the given button:
//
//   ShownMessage shown;
//   wxTEST_DIALOG(DoSomething(), ExpectMessageBox(&shown));
//   EXPECT_EQ(shown.message, "...");
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox>
{
public:
    explicit ExpectMessageBox(ShownMessage* shown, int answer = wxID_OK) : m_shown(shown), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    ShownMessage* m_shown;
    int m_answer;
};

// Installed for the whole test run: a dialog nobody expected fails the test
// and is cancelled, so no test ever waits for a user.
void InstallUnexpectedDialogGuard();

// While it exists, the guard lets this one dialog run modally for real, for
// tests of a dialog's own modal behaviour; such a test must end the dialog
// itself (from CallAfter, say). Other dialogs stay guarded.
class AllowModalRun
{
public:
    explicit AllowModalRun(wxDialog* dialog);
    ~AllowModalRun();
    AllowModalRun(const AllowModalRun&) = delete;
    AllowModalRun& operator=(const AllowModalRun&) = delete;

private:
    wxDialog* m_dialog;
};

#endif
