#ifndef TAVOLUX_OPTIONALDIALOGSETTINGS_H
#define TAVOLUX_OPTIONALDIALOGSETTINGS_H

#include <wx/arrstr.h>
#include <wx/string.h>

class WXDLLIMPEXP_FWD_BASE wxConfigBase;

// On/off switches for dialogs the user may turn off ("Do not show this
// again"), kept in a configuration under "<group>/<option>".
class wxOptionalDialogSettings
{
public:
    // config may be null (every option then reads as on) and is not owned.
    explicit wxOptionalDialogSettings(wxConfigBase* config = nullptr, const wxString& group = wxS("General"));

    void SetConfig(wxConfigBase* config) { m_config = config; }
    wxConfigBase* GetConfig() const { return m_config; }
    void SetGroup(const wxString& group) { m_group = group; }
    const wxString& GetGroup() const { return m_group; }

    // Makes an option known to Reset; adding one twice keeps one.
    void AddOption(const wxString& name);
    const wxArrayString& GetOptions() const { return m_options; }
    // Index of a known option, or wxNOT_FOUND.
    int FindOption(const wxString& name) const;

    // True without a configuration, else the stored value (default true).
    bool GetOption(const wxString& name) const;
    // Stores the value (making the option known); false without a
    // configuration or when writing fails.
    bool SetOption(const wxString& name, bool value);
    // Stores value for every known option.
    void Reset(bool value = true);

private:
    wxString Key(const wxString& name) const;

    wxConfigBase* m_config;
    wxArrayString m_options;
    wxString m_group;
};

#endif
