#include "support/dialogs.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include <wx/modalhook.h>

int ExpectMessageBox::OnInvoked(wxMessageDialog* dialog) const
{
    m_shown->message = dialog->GetMessage();
    m_shown->caption = dialog->GetCaption();
    m_shown->style = dialog->GetMessageDialogStyle();
    m_shown->shown = true;
    return m_answer;
}

namespace {

// Dialogs that AllowModalRun lets through.
std::vector<wxDialog*>& AllowedDialogs()
{
    static std::vector<wxDialog*> allowed;
    return allowed;
}

// Registered first, so it runs after any wxTEST_DIALOG hook and only sees
// what no expectation handled.
class UnexpectedDialogGuard : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        const std::vector<wxDialog*>& allowed = AllowedDialogs();
        if (std::find(allowed.begin(), allowed.end(), dialog) != allowed.end())
            return wxID_NONE;

        wxString text = dialog->GetTitle();
        if (wxMessageDialog* box = dynamic_cast<wxMessageDialog*>(dialog))
            text = box->GetCaption() + wxS(": ") + box->GetMessage();
        ADD_FAILURE() << "Unexpected modal dialog: " << text.utf8_string();
        return wxID_CANCEL;
    }

    void Exit(wxDialog*) override {}
};

} // namespace

AllowModalRun::AllowModalRun(wxDialog* dialog) : m_dialog(dialog)
{
    AllowedDialogs().push_back(dialog);
}

AllowModalRun::~AllowModalRun()
{
    std::vector<wxDialog*>& allowed = AllowedDialogs();
    allowed.erase(std::find(allowed.begin(), allowed.end(), m_dialog));
}

void InstallUnexpectedDialogGuard()
{
    static UnexpectedDialogGuard guard;
    guard.Register();
}
