#ifndef TAVOLUX_APPCONFIG_H
#define TAVOLUX_APPCONFIG_H

#include <memory>
#include <variant>
#include <vector>

#include <wx/fileconf.h>

// Opens the per-user configuration file, as every reader and writer of it
// does. The file is written when the object is flushed or destroyed, if its
// text changed; the first write that fails in a run is reported through
// the log, later ones are not.
std::unique_ptr<wxFileConfig> tvOpenConfig();

// Typed reads that leave the value alone when the key is absent or its text
// is not of the right kind, instead of asserting or logging: the file is the
// user's to edit and may hold anything.
bool tvConfigRead(const wxConfigBase& config, const wxString& key, wxString* value);
bool tvConfigRead(const wxConfigBase& config, const wxString& key, int* value);
bool tvConfigRead(const wxConfigBase& config, const wxString& key, bool* value);

// A setting stored under one key, and the variable that holds it.
struct tvConfigField
{
    const char* key;
    std::variant<wxString*, int*, bool*> value;
};

// Reads each field as above; writes each field, in order.
void tvConfigRead(const wxConfigBase& config, const std::vector<tvConfigField>& fields);
void tvConfigWrite(wxConfigBase& config, const std::vector<tvConfigField>& fields);

#endif
