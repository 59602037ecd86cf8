#ifndef TAVOLUX_FILTERLOG_H
#define TAVOLUX_FILTERLOG_H

#include <wx/arrstr.h>
#include <wx/log.h>

// A log target that drops the messages matching any of its patterns
// (wxString::Matches: "*" and "?") and passes the rest to the target that
// was active when it was made. It does not make itself active:
//
//     wxLog* old = wxLog::SetActiveTarget(new wxFilterLog(patterns));
//
// It does not own the previous target. Destroyed while active, it makes the
// previous target active again.
class wxFilterLog : public wxLog
{
public:
    explicit wxFilterLog(const wxArrayString& patterns);
    ~wxFilterLog() override;

    void Flush() override;

    wxLog* GetPreviousTarget() const { return m_previous; }
    const wxArrayString& GetPatterns() const { return m_patterns; }
    bool IsSuppressed(const wxString& message) const;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;
    void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override;
    void DoLogText(const wxString& message) override;

private:
    wxLog* m_previous;
    wxArrayString m_patterns;

    wxDECLARE_NO_COPY_CLASS(wxFilterLog);
};

#endif
