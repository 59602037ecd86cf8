// wxFilterLog: messages matching a pattern are dropped, the rest reach the
// previous target unchanged; flushing; restoring the previous target.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "datautils/filterlog.h"
#include "support/resourcetesting.h"
#include "support/testenv.h"

namespace {

// Copies the literals into a wxArrayString in the given order, the form in which wxFilterLog's
// constructor takes its patterns.
wxArrayString Patterns(std::initializer_list<const char*> items)
{
    wxArrayString array;
    for (const char* item : items)
        array.Add(item);
    return array;
}

// Collects the text of every record the capture received, in arrival order, so a whole run can be
// checked with one comparison.
std::vector<wxString> Texts(const LogCapture& log)
{
    std::vector<wxString> texts;
    for (const LogCapture::Record& record : log.Records())
        texts.push_back(record.text);
    return texts;
}

TEST(FilterLog, DropsMatchingMessagesAndPassesTheRest)
{
    LogCapture capture;
    // The filter is built while capture is active and takes capture as its previous target, as the
    // next check shows. It filters nothing until it is made active itself.
    wxFilterLog* filter = new wxFilterLog(Patterns({"*not found*", "Warning ?", "Exact"}));
    EXPECT_EQ(filter->GetPreviousTarget(), &capture);
    wxLog::SetActiveTarget(filter);

    struct Case
    {
        const char* message;
        bool suppressed;
    };
    // "*" matches any run, including an empty one, so "not found" fits "*not found*". "?" matches
    // exactly one character, so "Warning 7" fits and "Warning 17" does not. A pattern without
    // wildcards matches only the whole message in the same case, so "Exactly" and "exact" pass.
    const Case cases[] = {
        {"File not found: a.png", true},
        {"not found", true},
        {"Warning 7", true},
        {"Warning 17", false},
        {"Exact", true},
        {"Exactly", false},
        {"exact", false},
        {"Could not open a.png", false},
        {"", false},
    };
    std::vector<wxString> expected;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The case is checked through IsSuppressed and then logged, so asking and logging must
        // agree. Only messages that pass are added to the expected list.
        EXPECT_EQ(filter->IsSuppressed(c.message), c.suppressed);
        wxLogError("%s", c.message);
        if (!c.suppressed)
            expected.push_back(c.message);
    }
    EXPECT_EQ(Texts(capture), expected);

    // Deleting the active filter must leave its previous target active again.
    delete filter;
    EXPECT_EQ(wxLog::GetActiveTarget(), &capture);
}

// Records what reaches it as a record, as text at a level and as plain
// text.
class EntryCapture : public wxLog
{
public:
    // Makes itself active on construction and restores the target it replaced in the destructor.
    // Each override prefixes the text with the route it came by.
    EntryCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~EntryCapture() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<std::pair<wxLogLevel, wxString>> entries;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        entries.emplace_back(level, wxS("record: ") + text);
    }
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        entries.emplace_back(level, wxS("text: ") + text);
    }
    // Text without a level.
    void DoLogText(const wxString& text) override { entries.emplace_back(wxLOG_Max, wxS("plain: ") + text); }

private:
    wxLog* m_previous;
};

TEST(FilterLog, KeepsTheLevelAndTakesEveryEntryPoint)
{
    EntryCapture capture;
    wxFilterLog filter(Patterns({"drop*"}));
    wxLog::SetActiveTarget(&filter);

    wxLogWarning("careful");
    wxLogMessage("dropped message");
    wxLogMessage("note");
    // Calling the entry points directly, besides the macros, checks that each one is filtered by
    // text and forwarded through the matching entry point.
    filter.LogTextAtLevel(wxLOG_Error, wxS("drop me"));
    filter.LogTextAtLevel(wxLOG_Error, wxS("as text"));
    filter.LogText(wxS("drop this too"));
    filter.LogText(wxS("plain"));
    filter.LogRecord(wxLOG_Info, wxS("record"), wxLogRecordInfo());
    filter.LogRecord(wxLOG_Info, wxS("dropped record"), wxLogRecordInfo());
    // Capture is made active again so the stack filter is no longer the active target when it is
    // destroyed.
    wxLog::SetActiveTarget(&capture);

    // The four messages starting with "drop" are gone. The other five arrive once each, in order,
    // with their original levels. Macros arrive as records, LogTextAtLevel as text at a level, and
    // LogText as plain text.
    const std::vector<std::pair<wxLogLevel, wxString>> expected = {
        {wxLOG_Warning, "record: careful"}, {wxLOG_Message, "record: note"}, {wxLOG_Error, "text: as text"},
        {wxLOG_Max, "plain: plain"},        {wxLOG_Info, "record: record"},
    };
    EXPECT_EQ(capture.entries, expected);
}

TEST(FilterLog, FlushReachesThePreviousTarget)
{
    // Counts flushes instead of flushing. As a LogCapture it is expected to be the active target
    // while it lives.
    class CountingLog : public LogCapture
    {
    public:
        void Flush() override { ++flushes; }
        int flushes = 0;
    };
    CountingLog counting;
    {
        wxFilterLog filter(Patterns({}));
        // The filter has no patterns and was never made active, yet flushing it must make exactly
        // one flush reach its previous target.
        filter.Flush();
        EXPECT_EQ(counting.flushes, 1);
        EXPECT_EQ(wxLog::GetActiveTarget(), &counting);
    }
    // Never made active: destroying it leaves the active target alone.
    EXPECT_EQ(wxLog::GetActiveTarget(), &counting);
}

} // namespace
