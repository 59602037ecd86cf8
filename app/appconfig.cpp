#include "appconfig.h"

#include <climits>
#include <cstring>

#include <wx/debug.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include "tavolux.h"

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
// skipped: it would otherwise spoil the first group's name.
class ConfigTextConv : public wxMBConvUTF8
{
public:
    ConfigTextConv() : wxMBConvUTF8(MAP_INVALID_UTF8_TO_PUA) {}

    size_t ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen = wxNO_LEN) const override
    {
        static const char kBom[] = "\xef\xbb\xbf";
        const size_t bomLength = sizeof(kBom) - 1;
        const size_t available = srcLen == wxNO_LEN ? std::strlen(src) : srcLen;
        if (available >= bomLength && std::memcmp(src, kBom, bomLength) == 0)
        {
            src += bomLength;
            if (srcLen != wxNO_LEN)
                srcLen -= bomLength;
        }
        return wxMBConvUTF8::ToWChar(dst, dstLen, src, srcLen);
    }

    wxMBConv* Clone() const override { return new ConfigTextConv; }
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
        config.reset(new wxFileConfig(wxGetApp().GetSettings().GetAppName(),
                                      wxS("Quendrith Software"), wxEmptyString, wxEmptyString,
                                      wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE,
                                      ConfigTextConv()));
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
