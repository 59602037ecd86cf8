#ifndef TAVOLUX_LOGCAPTURE_H
#define TAVOLUX_LOGCAPTURE_H

#include <vector>

#include <wx/log.h>
#include <wx/string.h>

// While it exists, every log message is recorded here instead of being
// shown, with its level; the log it replaced comes back afterwards.
class LogCapture : public wxLog
{
public:
    struct Record
    {
        wxLogLevel level;
        wxString text;
    };

    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Record>& Records() const { return m_records; }

    // The messages at level or graver: wxLOG_Error gives the errors,
    // wxLOG_Warning errors and warnings, wxLOG_Max everything.
    std::vector<wxString> AtLeast(wxLogLevel level) const
    {
        std::vector<wxString> texts;
        for (const Record& record : m_records)
            if (record.level <= level)
                texts.push_back(record.text);
        return texts;
    }

    // What a user would have seen in a dialog: errors, warnings and plain
    // messages.
    std::vector<wxString> Shown() const { return AtLeast(wxLOG_Message); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        m_records.push_back({level, text});
    }

private:
    wxLog* m_previous;
    std::vector<Record> m_records;
};

#endif
