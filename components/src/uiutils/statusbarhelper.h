#ifndef TAVOLUX_STATUSBARHELPER_H
#define TAVOLUX_STATUSBARHELPER_H

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

// Shows two kinds of status messages in one field of a frame's status bar:
// a persistent one ("Ready", "12 files") and transient ones ("Saved") that
// give way to the persistent one after a period. Nothing is shown while
// the frame has no shown status bar, or no such field.
class wxStatusBarHelper : public wxEvtHandler
{
public:
    explicit wxStatusBarHelper(wxFrame* frame = nullptr, int field = 0);
    ~wxStatusBarHelper() override;

    // The frame is watched, so it may be destroyed before the helper.
    void SetFrame(wxFrame* frame) { m_frame = frame; }
    wxFrame* GetFrame() const { return m_frame.get(); }
    void SetField(int field) { m_field = field; }
    int GetField() const { return m_field; }

    // How long a transient message stays, in seconds (default 10).
    void SetTransientPeriod(double seconds) { m_period = seconds; }
    double GetTransientPeriod() const { return m_period; }

    // Stores the text and shows it unless a transient message is waiting to
    // give way.
    void SetPersistentMessage(const wxString& text);
    const wxString& GetPersistentMessage() const { return m_persistent; }

    // Shows the text; when there is a persistent message it returns after
    // the transient period. An empty text brings it back at once.
    void SetTransientMessage(const wxString& text);

    // Whether a transient message is waiting to give way.
    bool IsTransientShowing() const { return m_timer.IsRunning(); }

    // Starts the transient period afresh, or cancels it (the text shown
    // then stays until the next message).
    void Start();
    void Stop();

private:
    void OnTimer(wxTimerEvent& event);
    void ShowText(const wxString& text);

    wxTimer m_timer;
    wxWeakRef<wxFrame> m_frame;
    int m_field;
    wxString m_persistent;
    double m_period = 10;
};

#endif
