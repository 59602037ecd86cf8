#include "app/batchprogress.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

const int kGaugeRange = 1000;

// "1:05" or "1:02:03".
wxString Duration(long seconds)
{
    seconds = std::max(0L, seconds);
    if (seconds >= 3600)
        return wxString::Format(wxS("%ld:%02ld:%02ld"), seconds / 3600, seconds / 60 % 60, seconds % 60);
    return wxString::Format(wxS("%ld:%02ld"), seconds / 60, seconds % 60);
}

} // namespace

tvBatchProgressDialog::tvBatchProgressDialog(wxWindow* parent, const wxString& title, std::function<void()> cancel)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION),
      m_cancel(std::move(cancel)),
      m_started(wxDateTime::UNow())
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    m_message = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(360, -1),
                                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    sizer->Add(m_message, 0, wxEXPAND | wxALL, 10);
    m_gauge = new wxGauge(this, wxID_ANY, kGaugeRange, wxDefaultPosition, wxSize(360, -1));
    sizer->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    m_times = new wxStaticText(this, wxID_ANY, wxString());
    sizer->Add(m_times, 0, wxEXPAND | wxALL, 10);
    wxButton* cancelButton = new wxButton(this, wxID_CANCEL);
    sizer->Add(cancelButton, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    CentreOnParent();

    cancelButton->Bind(wxEVT_BUTTON, &tvBatchProgressDialog::OnCancel, this);
    Bind(wxEVT_CLOSE_WINDOW, &tvBatchProgressDialog::OnClose, this);
    Show();
    // Everything else waits for the batch, as behind a modal dialog.
    m_disabler = std::make_unique<wxWindowDisabler>(this);
}

tvBatchProgressDialog::~tvBatchProgressDialog() = default;

void tvBatchProgressDialog::Update(double share, const wxString& message)
{
    share = std::min(1.0, std::max(0.0, share));
    m_message->SetLabel(message);
    m_gauge->SetValue(static_cast<int>(share * kGaugeRange));
    const long elapsed = (wxDateTime::UNow() - m_started).GetSeconds().ToLong();
    wxString times = wxString::Format(_("Elapsed time: %s"), Duration(elapsed));
    // Guessed once a little is done, from the pace so far.
    if (share >= 0.02 && share < 1.0)
        times << wxS("    ")
              << wxString::Format(_("Remaining time: %s"),
                                  Duration(static_cast<long>(elapsed * (1.0 - share) / share + 0.5)));
    m_times->SetLabel(times);
}

void tvBatchProgressDialog::OnCancel(wxCommandEvent&)
{
    if (!m_cancel)
        return;
    FindWindow(wxID_CANCEL)->Disable();
    m_message->SetLabel(_("Stopping..."));
    const std::function<void()> cancel = std::move(m_cancel);
    m_cancel = nullptr;
    cancel();
}

void tvBatchProgressDialog::OnClose(wxCloseEvent& event)
{
    // Closing the dialog stops the batch, as Cancel does; it goes once the
    // batch has ended.
    if (event.CanVeto())
        event.Veto();
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    OnCancel(cancel);
}
