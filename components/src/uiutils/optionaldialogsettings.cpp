#include "uiutils/optionaldialogsettings.h"

#include <wx/config.h>

wxOptionalDialogSettings::wxOptionalDialogSettings(wxConfigBase* config, const wxString& group)
    : m_config(config), m_group(group)
{}

void wxOptionalDialogSettings::AddOption(const wxString& name)
{
    if (FindOption(name) == wxNOT_FOUND)
        m_options.Add(name);
}

int wxOptionalDialogSettings::FindOption(const wxString& name) const
{
    return m_options.Index(name, true);
}

wxString wxOptionalDialogSettings::Key(const wxString& name) const
{
    return m_group.empty() ? name : m_group + wxS("/") + name;
}

bool wxOptionalDialogSettings::GetOption(const wxString& name) const
{
    if (!m_config)
        return true;
    return m_config->ReadBool(Key(name), true);
}

bool wxOptionalDialogSettings::SetOption(const wxString& name, bool value)
{
    AddOption(name);
    return m_config && m_config->Write(Key(name), value);
}

void wxOptionalDialogSettings::Reset(bool value)
{
    for (const wxString& name : m_options)
        SetOption(name, value);
}
