#include "filebrowser/propertytable.h"

wxVariant* wxBrowserPropertyTable::FindProperty(const wxString& name) const
{
    for (const auto& property : m_properties)
        if (property->GetName() == name)
            return property.get();
    return nullptr;
}

wxVariant wxBrowserPropertyTable::GetProperty(const wxString& name) const
{
    const wxVariant* property = FindProperty(name);
    return property ? *property : wxNullVariant;
}

void wxBrowserPropertyTable::SetProperty(const wxString& name, const wxVariant& value)
{
    if (wxVariant* property = FindProperty(name))
    {
        *property = value;
        property->SetName(name);
        return;
    }
    m_properties.push_back(std::make_unique<wxVariant>(value));
    m_properties.back()->SetName(name);
}

bool wxBrowserPropertyTable::HasProperty(const wxString& name) const
{
    return FindProperty(name) != nullptr;
}

void wxBrowserPropertyTable::AddProperty(const wxString& name)
{
    if (HasProperty(name))
        return;
    m_properties.push_back(std::make_unique<wxVariant>());
    m_properties.back()->SetName(name);
}

void wxBrowserPropertyTable::ClearProperties()
{
    m_properties.clear();
}
