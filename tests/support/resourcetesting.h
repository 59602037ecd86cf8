#ifndef TAVOLUX_RESOURCETESTING_H
#define TAVOLUX_RESOURCETESTING_H

// Helpers for tests of the resource loaders: archives written at test time,
// small pictures as bytes, and a log that records instead of showing.

#include <string>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

// Archive members: name inside the archive and exact bytes.
using ZipMembers = std::vector<std::pair<std::string, std::string>>;

// Writes a ZIP archive, creating its folder; false on failure.
inline bool WriteZip(const wxString& path, const ZipMembers& members)
{
    wxFileName::Mkdir(wxPathOnly(path), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileOutputStream file(path);
    wxZipOutputStream zip(file);
    for (const auto& member : members)
    {
        if (!zip.PutNextEntry(wxString::FromUTF8(member.first)))
            return false;
        zip.Write(member.second.data(), member.second.size());
    }
    return zip.Close() && file.Close();
}

// A BMP picture (a format the toolkit always reads) of one colour.
inline std::string BmpBytes(int width, int height, unsigned char red = 200, unsigned char green = 40,
                            unsigned char blue = 90)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_BMP);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// While it exists, log messages are recorded here instead of being shown.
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

    // Messages a user would have seen in a dialog: errors, warnings and
    // plain messages.
    std::vector<wxString> Shown() const
    {
        std::vector<wxString> shown;
        for (const Record& record : m_records)
            if (record.level <= wxLOG_Message)
                shown.push_back(record.text);
        return shown;
    }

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
