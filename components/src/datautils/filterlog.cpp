/*
 * Forwards each log call, whichever of the three wxLog entry points delivers it, to the target
 * that was active at construction, unless IsSuppressed finds a pattern matching the whole message
 * text. Flush is passed on too; with no previous target, messages and flushes go nowhere.
 */
#include "datautils/filterlog.h"

wxFilterLog::wxFilterLog(const wxArrayString& patterns) : m_previous(wxLog::GetActiveTarget()), m_patterns(patterns) {}

wxFilterLog::~wxFilterLog()
{
    // Otherwise the toolkit would go on logging into a deleted target.
    if (wxLog::GetActiveTarget() == this)
        wxLog::SetActiveTarget(m_previous);
}

bool wxFilterLog::IsSuppressed(const wxString& message) const
{
    for (const wxString& pattern : m_patterns)
        if (message.Matches(pattern))
            return true;
    return false;
}

void wxFilterLog::Flush()
{
    if (m_previous)
        m_previous->Flush();
}

// Only the message text is tested; level and record info play no part in the filtering.
void wxFilterLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info)
{
    if (m_previous && !IsSuppressed(message))
        m_previous->LogRecord(level, message, info);
}

void wxFilterLog::DoLogTextAtLevel(wxLogLevel level, const wxString& message)
{
    if (m_previous && !IsSuppressed(message))
        m_previous->LogTextAtLevel(level, message);
}

void wxFilterLog::DoLogText(const wxString& message)
{
    if (m_previous && !IsSuppressed(message))
        m_previous->LogText(message);
}
