#include "app/appconfig.h"

#include <climits>

#include <wx/convauto.h>
#include <wx/debug.h>
#include <wx/log.h>

#include "app/tavolux.h"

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
                                      wxConvAuto()));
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
