#include "app/appconfig.h"

#include <algorithm>
#include <climits>
#include <string>

#include <wx/debug.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/strconv.h>

#include "app/tavolux.h"
#include "engine/safefile.h"

namespace {

// The file parser asserts on some malformed lines (a key with no name). In a
// file the user may have edited that is bad input, not a program error.
class AssertsOff
{
public:
    AssertsOff() : m_previous(wxSetAssertHandler(nullptr)) {}
    ~AssertsOff() { wxSetAssertHandler(m_previous); }

private:
    wxAssertHandler_t m_previous;
};

// The file is UTF-8, but the user may have edited it with anything. Bytes
// that are not UTF-8 are kept as they are (the toolkit maps each to a
// private-use character and back), so one damaged line cannot make the
// whole file decode as another encoding. A leading byte-order mark is
// skipped: it would otherwise spoil the first group's name. NUL bytes are
// dropped: they are no text, and the writer would end the line at one.
class ConfigTextConv : public wxMBConvUTF8
{
public:
    ConfigTextConv() : wxMBConvUTF8(MAP_INVALID_UTF8_TO_PUA) {}

    size_t ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen = wxNO_LEN) const override
    {
        std::string bytes = srcLen == wxNO_LEN ? std::string(src) : std::string(src, srcLen);
        bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
        static const char kBom[] = "\xef\xbb\xbf";
        if (bytes.compare(0, sizeof(kBom) - 1, kBom) == 0)
            bytes.erase(0, sizeof(kBom) - 1);
        // Without a length the caller counts the terminating NUL in.
        if (srcLen == wxNO_LEN)
            return wxMBConvUTF8::ToWChar(dst, dstLen, bytes.c_str());
        return wxMBConvUTF8::ToWChar(dst, dstLen, bytes.data(), bytes.size());
    }

    wxMBConv* Clone() const override { return new ConfigTextConv; }
};

const long kConfigStyle = wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE;

// Every later write would fail the same way: one message is enough.
void ReportWriteFailure(const wxString& path)
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    wxLogError(_("The settings could not be saved in \"%s\"."), path);
}

// Writes through tvSafeFileWriter rather than the toolkit's wxTempFile,
// which leaves its temporary file behind when the rename fails (onto a
// folder of that name, say). The file is written only when its text has
// changed.
class ConfigFile : public wxFileConfig
{
public:
    explicit ConfigFile(const wxString& appName)
        : wxFileConfig(appName, wxS("Quendrith Software"), wxEmptyString, wxEmptyString, kConfigStyle,
                       ConfigTextConv()),
          m_path(GetLocalFileName(appName, kConfigStyle)),
          // A file that exists but could not be read was taken as empty;
          // writing that over it would lose it.
          m_mayReplace(!wxFileExists(m_path) || wxFile::Access(m_path, wxFile::read)),
          m_written(Text())
    {
        DisableAutoSave();
    }

    ~ConfigFile() override { Flush(); }

    bool Flush(bool = false) override
    {
        const std::string text = Text();
        if (text == m_written)
            return true;
        if (!WriteFile(text))
        {
            ReportWriteFailure(m_path);
            return false;
        }
        m_written = text;
        return true;
    }

private:
    std::string Text()
    {
        wxMemoryOutputStream out;
        Save(out, ConfigTextConv());
        std::string text(out.GetSize(), '\0');
        out.CopyTo(&text[0], text.size());
        return text;
    }

    bool WriteFile(const std::string& text)
    {
        if (!m_mayReplace)
            return false;
        // A settings file kept elsewhere through a link stays there.
        tvSafeFileWriter writer(m_path, tvSafeFileWriter::Links::Follow);
        return writer.IsOk() && writer.File().Write(text.data(), text.size()) == text.size() && writer.Commit();
    }

    const wxString m_path;
    const bool m_mayReplace;
    // The file's text as last read or written.
    std::string m_written;
};

} // namespace

std::unique_ptr<wxFileConfig> tvOpenConfig()
{
    std::unique_ptr<wxFileConfig> config;
    {
        // A damaged file must not greet the user with a parse error box at
        // start-up; unreadable lines are kept and written back untouched.
        wxLogNull noParseErrors;
        AssertsOff noParseAsserts;
        config.reset(new ConfigFile(wxGetApp().GetSettings().GetAppName()));
    }
    // Values are stored as they are; expanding "$NAME" on reading would
    // change folder names and other text that merely contain a dollar sign.
    config->SetExpandEnvVars(false);
    return config;
}

bool tvConfigRead(const wxConfigBase& config, const wxString& key, wxString* value)
{
    return config.Read(key, value);
}

namespace {

bool ReadLong(const wxConfigBase& config, const wxString& key, long* value)
{
    wxString text;
    if (!config.Read(key, &text))
        return false;
    return text.Trim(true).Trim(false).ToLong(value);
}

} // namespace

bool tvConfigRead(const wxConfigBase& config, const wxString& key, int* value)
{
    long number;
    if (!ReadLong(config, key, &number) || number < INT_MIN || number > INT_MAX)
        return false;
    *value = static_cast<int>(number);
    return true;
}

bool tvConfigRead(const wxConfigBase& config, const wxString& key, bool* value)
{
    long number;
    if (!ReadLong(config, key, &number))
        return false;
    *value = number != 0;
    return true;
}

void tvConfigRead(const wxConfigBase& config, const std::vector<tvConfigField>& fields)
{
    for (const tvConfigField& field : fields)
        std::visit([&](auto* value) { tvConfigRead(config, field.key, value); }, field.value);
}

void tvConfigWrite(wxConfigBase& config, const std::vector<tvConfigField>& fields)
{
    for (const tvConfigField& field : fields)
        std::visit([&](auto* value) { config.Write(field.key, *value); }, field.value);
}
