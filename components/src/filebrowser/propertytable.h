#ifndef TAVOLUX_PROPERTYTABLE_H
#define TAVOLUX_PROPERTYTABLE_H

#include <memory>
#include <vector>

#include <wx/variant.h>

// Named values that clients keep with a browser. A property's name is its
// variant's name, compared case-sensitively; the table owns the variants.
class wxBrowserPropertyTable
{
public:
    // The first property with that name, or null.
    wxVariant* FindProperty(const wxString& name) const;
    // A copy of the property, or wxNullVariant.
    wxVariant GetProperty(const wxString& name) const;
    // Replaces the value of an existing property (keeping its name), or
    // appends a new one.
    void SetProperty(const wxString& name, const wxVariant& value);
    bool HasProperty(const wxString& name) const;
    // Appends a null property with that name unless there is one already.
    void AddProperty(const wxString& name);
    void ClearProperties();

private:
    std::vector<std::unique_ptr<wxVariant>> m_properties;
};

#endif
