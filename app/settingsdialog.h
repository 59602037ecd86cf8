#ifndef TAVOLUX_SETTINGSDIALOG_H
#define TAVOLUX_SETTINGSDIALOG_H

#include <functional>

#include <wx/dialog.h>
#include <wx/panel.h>

#include "app/appsettings.h"

class WXDLLIMPEXP_FWD_CORE wxNotebook;
class tvGeneralSettingsDialog;
class tvSoundSettingsDialog;

// Ids of the settings dialog, its pages and their controls.
enum
{
    ID_SETTINGS_NOTEBOOK = 1506,
    ID_GENERAL_SETTINGS = 1507,
    ID_SOUND_SETTINGS = 1509,
    ID_LOAD_LAST_DOCUMENT = 2001,
    ID_SHOW_WELCOME_DIALOG = 2002,
    ID_SHOW_TOOLTIPS = 2004,
    ID_SOUND_EVENT_NAME = 2100,
    ID_SOUND_FILENAME = 2101,
    ID_SOUND_EVENTS = 2102,
    ID_SOUNDS_ENABLED = 2103,
    ID_SOUND_EVENT_ENABLED = 2104,
    ID_CHOOSE_SOUND_FILE = 2105,
    ID_PLAY_SOUND = 2106
};

// What the sound page asks for when the user chooses a wave file.
struct tvSoundFileRequest
{
    wxString title;
    wxString folder;
    wxString defaultFile;
    wxString extension;
    wxString wildcard;
};

// Asks the user for a file; returns the chosen path, or an empty string when
// the user cancels.
using tvSoundFilePrompt = std::function<wxString(const tvSoundFileRequest& request)>;

// The global settings: a notebook with the "General" and "Sounds" pages. The
// pages edit the live settings of the application; Cancel (or the close box)
// puts back the copy taken when the dialog was made.
class tvSettingsDialog : public wxDialog
{
public:
    explicit tvSettingsDialog(wxWindow* parent);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxNotebook* GetNotebook() const { return m_notebook; }

private:
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    tvGeneralSettingsDialog* m_generalPage;
    tvSoundSettingsDialog* m_soundPage;
    wxNotebook* m_notebook;
    tvSettings m_savedSettings;

    wxDECLARE_CLASS(tvSettingsDialog);
    wxDECLARE_EVENT_TABLE();
};

// Start-up and tooltip options, bound to the live settings by validators.
class tvGeneralSettingsDialog : public wxPanel
{
public:
    explicit tvGeneralSettingsDialog(wxWindow* parent);

    bool TransferDataToWindow() override;
    // Also switches tooltips on or off for the whole application.
    bool TransferDataFromWindow() override;

    wxDECLARE_CLASS(tvGeneralSettingsDialog);
};

// The sound events: the list, the selected event's file and enabled flag,
// and a button to listen to it. Changes to an event reach the live settings
// at once.
class tvSoundSettingsDialog : public wxPanel
{
public:
    explicit tvSoundSettingsDialog(wxWindow* parent);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // Shows the selected event's name, file and enabled flag.
    void FillFromSelection();

    // Replaces the file chooser (a null prompt restores the toolkit's file
    // selector); the toolkit's own dialog cannot be answered by a test.
    static void SetFilePrompt(const tvSoundFilePrompt& prompt);

private:
    void OnListSelect(wxCommandEvent& event);
    void OnEnableEvent(wxCommandEvent& event);
    void OnChooseFile(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);

    // The entry of the selected row, or null.
    tvSound* GetSelectedSound() const;

    wxDECLARE_CLASS(tvSoundSettingsDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif
