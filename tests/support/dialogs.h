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
    explicit ExpectMessageBox(ShownMessage* shown, int answer = wxID_OK)
        : m_shown(shown), m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    ShownMessage* m_shown;
    int m_answer;
};

// Installed for the whole test run: a dialog nobody expected fails the test
// and is cancelled, so no test ever waits for a user.
void InstallUnexpectedDialogGuard();

#endif
