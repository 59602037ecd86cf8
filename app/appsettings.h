#ifndef TAVOLUX_APPSETTINGS_H
#define TAVOLUX_APPSETTINGS_H

#include <memory>
#include <unordered_map>
#include <vector>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

#include "app/sound.h"

struct tvConfigField;

// The user's preferences, window geometry, remembered folders and sound
// events. Filled with defaults, completed from the environment by Init, read
// from the configuration file at start-up and written back at exit. Other
// parts of the program read and write the fields directly.
class tvSettings : public wxObject
{
public:
    tvSettings();
    tvSettings(const tvSettings& other);
    ~tvSettings() override;

    tvSettings& operator=(const tvSettings& other);
    // Copies everything except the application name, the last generated file
    // name and the frame status. Sounds are merged by event name.
    void Copy(const tvSettings& other);

    bool Init();
    bool LoadConfig();
    bool SaveConfig();

    wxString GetAppName() const { return m_appName; }

    tvSound* GetSound(const wxString& eventName) const;
    tvSound* GetSound(int index) const;
    size_t GetSoundCount() const { return m_sounds.size(); }
    void ClearSounds();
    bool LoadSounds() const;
    // No program event makes a sound: always false.
    bool PlaySound(const wxString& eventName, bool async) const;

    // A file name in the folder of the last generated one (or the application
    // folder) that does not exist yet: name.mpr, name1.mpr, name2.mpr, ...
    wxString GenerateFilename(const wxString& name);

    // Runs the global settings dialog, opened on the page with that label
    // when there is one. The dialog edits the application's live settings.
    void ShowSettingsDialog(const wxString& page);

    wxString m_documentDir;
    wxString m_lastDocument;
    bool m_showToolBar;
    bool m_smallToolbar;
    // The main frame's position and size; a size of -1 (none saved yet)
    // lets the frame fit its contents.
    wxRect m_frameRect;
    wxRect m_captureWindowRect;
    wxRect m_paletteRect;
    wxString m_backgroundStyle;
    wxColour m_backgroundColour;
    wxString m_backgroundBitmapFile;
    wxFont m_editWindowFont;
    int m_runCount;
    std::vector<std::unique_ptr<tvSound>> m_sounds;
    bool m_soundsEnabled;
    wxString m_appName;
    bool m_showSplashScreen;
    wxString m_userName;
    wxString m_lastFilename;
    bool m_loadLastDocument;
    bool m_showToolTips;
    int m_browserFilterIndex;
    int m_exportFilterIndex;
    int m_frameStatus;
    wxString m_exportDir;
    bool m_showWelcomeDialog;
    int m_mainSashSize;
    bool m_showTrayIcon;

private:
    // The settings stored under one key each, in the order they are written;
    // the colour, the font and the sound entries are stored by hand.
    std::vector<tvConfigField> StoredFields();

    // Event names to entries, so that merging a long list of entries costs
    // no scan of the list per entry. Holds the first of equal names, the one
    // GetSound finds.
    using SoundIndex = std::unordered_map<wxString, tvSound*>;
    SoundIndex IndexSounds() const;
    // The entry with that event name, appended with the given file name (and
    // added to the index) when there is none yet.
    tvSound* FindOrAddSound(const wxString& eventName, const wxString& filename, SoundIndex& index);

    wxDECLARE_DYNAMIC_CLASS(tvSettings);
};

// Frame states stored in m_frameStatus.
enum
{
    tvFRAME_NORMAL = 1,
    tvFRAME_ICONIZED = 2,
    tvFRAME_MAXIMIZED = 3
};

#endif
