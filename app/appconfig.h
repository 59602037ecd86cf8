#ifndef TAVOLUX_APPCONFIG_H
#define TAVOLUX_APPCONFIG_H

#include <memory>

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

#endif
