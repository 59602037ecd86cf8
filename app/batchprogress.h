#ifndef TAVOLUX_BATCHPROGRESS_H
#define TAVOLUX_BATCHPROGRESS_H

#include <functional>
#include <memory>

#include <wx/datetime.h>
#include <wx/dialog.h>

class WXDLLIMPEXP_FWD_CORE wxGauge;
class WXDLLIMPEXP_FWD_CORE wxStaticText;
class WXDLLIMPEXP_FWD_CORE wxWindowDisabler;

// How far a batch running in the background has come, with a Cancel
// button, over the program's other windows, which it disables while it is
// shown. Told of progress as it comes; it never waits for anything itself.
class tvBatchProgressDialog : public wxDialog
{
public:
    // cancel runs when the user presses Cancel (once; the button then
    // says the batch is stopping).
    tvBatchProgressDialog(wxWindow* parent, const wxString& title, std::function<void()> cancel);
    ~tvBatchProgressDialog() override;

    // share: from 0 to 1.
    void Update(double share, const wxString& message);

private:
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    std::function<void()> m_cancel;
    wxStaticText* m_message;
    wxGauge* m_gauge;
    wxStaticText* m_times;
    wxDateTime m_started;
    std::unique_ptr<wxWindowDisabler> m_disabler;
};

#endif
