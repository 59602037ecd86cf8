/*
 * Every status text goes through ShowText, which writes only while the watched frame still exists
 * and has a shown status bar with that field. A one-shot timer marks a transient message: while it
 * runs, SetPersistentMessage only stores its text, and when it fires OnTimer puts the stored
 * persistent text back.
 */
#include "uiutils/statusbarhelper.h"

#include <climits>
#include <cmath>

#include <wx/statusbr.h>

wxStatusBarHelper::wxStatusBarHelper(wxFrame* frame, int field) : m_frame(frame), m_field(field)
{
    m_timer.SetOwner(this);
    Bind(wxEVT_TIMER, &wxStatusBarHelper::OnTimer, this);
}

wxStatusBarHelper::~wxStatusBarHelper()
{
    m_timer.Stop();
}

void wxStatusBarHelper::SetPersistentMessage(const wxString& text)
{
    m_persistent = text;
    if (!m_timer.IsRunning())
        ShowText(text);
}

void wxStatusBarHelper::SetTransientMessage(const wxString& text)
{
    if (text.empty())
    {
        Stop();
        ShowText(m_persistent);
        return;
    }
    ShowText(text);
    if (!m_persistent.empty())
        Start();
}

void wxStatusBarHelper::Start()
{
    // At least a millisecond: a zero interval would assert (NaN lands here too).
    const double ms = std::round(m_period * 1000);
    // Rounds to milliseconds and clamps to [1, INT_MAX]: 0.0004 s gives 1, 2.5 s gives 2500.
    const int interval = !(ms >= 1) ? 1 : ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
    m_timer.Start(interval, wxTIMER_ONE_SHOT);
}

void wxStatusBarHelper::Stop()
{
    m_timer.Stop();
}

void wxStatusBarHelper::OnTimer(wxTimerEvent& WXUNUSED(event))
{
    ShowText(m_persistent);
}

void wxStatusBarHelper::ShowText(const wxString& text)
{
    wxFrame* frame = m_frame.get();
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (!bar || !bar->IsShown() || m_field < 0 || m_field >= bar->GetFieldsCount())
        return;
    bar->SetStatusText(text, m_field);
}
