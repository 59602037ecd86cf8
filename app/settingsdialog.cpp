#include "app/settingsdialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/html/helpctrl.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/sound.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/valgen.h>

#include "app/contexthelp.h"
#include "app/notebookpages.h"
#include "app/tavolux.h"
#include "uiutils/uiutils.h"

wxIMPLEMENT_CLASS(tvSettingsDialog, wxDialog);
wxIMPLEMENT_CLASS(tvGeneralSettingsDialog, wxPanel);
wxIMPLEMENT_CLASS(tvSoundSettingsDialog, wxPanel);

wxBEGIN_EVENT_TABLE(tvSettingsDialog, wxDialog)
    EVT_BUTTON(wxID_OK, tvSettingsDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, tvSettingsDialog::OnCancel)
    EVT_BUTTON(wxID_HELP, tvSettingsDialog::OnHelp)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(tvSoundSettingsDialog, wxPanel)
    EVT_LISTBOX(ID_SOUND_EVENTS, tvSoundSettingsDialog::OnListSelect)
    EVT_CHECKBOX(ID_SOUND_EVENT_ENABLED, tvSoundSettingsDialog::OnEnableEvent)
    EVT_BUTTON(ID_CHOOSE_SOUND_FILE, tvSoundSettingsDialog::OnChooseFile)
    EVT_BUTTON(ID_PLAY_SOUND, tvSoundSettingsDialog::OnPlay)
wxEND_EVENT_TABLE()

namespace {

const long kPageStyle = wxTAB_TRAVERSAL | wxNO_BORDER;

// Sets the context-help text, and the same text as tooltip when the user
// wants tooltips.
void SetHelp(wxWindow* window, const wxString& text, bool withToolTip)
{
    window->SetHelpText(text);
    if (withToolTip)
        window->SetToolTip(text);
}

template <typename T>
T* FindControl(const wxWindow* parent, int id)
{
    return wxDynamicCast(parent->FindWindow(id), T);
}

// A button 30 pixels wide, or as wide as a themed button needs to show its
// label (GTK's padding alone can take 30 pixels).
wxButton* MakeSmallButton(wxWindow* parent, int id, const wxString& label)
{
    wxButton* button = new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    button->SetMinSize(wxSize(std::max(30, button->GetBestSize().x), -1));
    return button;
}

wxString AskForSoundFile(const tvSoundFileRequest& request)
{
    return wxFileSelector(request.title, request.folder, request.defaultFile, request.extension, request.wildcard, 0,
                          nullptr);
}

tvSoundFilePrompt& SoundFilePrompt()
{
    static tvSoundFilePrompt prompt = AskForSoundFile;
    return prompt;
}

// The folder the file chooser opens in when the event has no file yet.
wxString DefaultSoundFolder()
{
    const wxString folder = wxGetApp().GetFullAppPath(wxS("sounds"));
    // The bundle's folder is "Sounds"; on a case-sensitive file system the
    // lower-case name misses it.
    const wxString bundled = wxGetApp().GetFullAppPath(wxS("Sounds"));
    if (!wxDirExists(folder) && wxDirExists(bundled))
        return bundled;
    return folder;
}

} // namespace

// ---------------------------------------------------------------------------
// tvSettingsDialog

tvSettingsDialog::tvSettingsDialog(wxWindow* parent) : m_generalPage(nullptr), m_soundPage(nullptr), m_notebook(nullptr)
{
    tvSettings& settings = wxGetApp().GetSettings();

    UIUtilities::SetStandardWindowVariant(this);
    SetExtraStyle(wxWS_EX_CONTEXTHELP);
    Create(parent, wxID_ANY, settings.GetAppName() + wxS(" Global Settings"), wxPoint(0, 0), wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE);

    m_savedSettings = settings;

    m_notebook = new wxNotebook(this, ID_SETTINGS_NOTEBOOK, wxDefaultPosition, wxSize(200, 160), 0);

    wxBoxSizer* topSizer = new wxBoxSizer(wxVERTICAL);
    topSizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    wxButton* cancel = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    wxButton* help = new wxButton(this, wxID_HELP, _("&Help"));
    buttonRow->Add(ok, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT | wxBOTTOM, 5);
    buttonRow->Add(cancel, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT | wxBOTTOM, 5);
    buttonRow->Add(help, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    apAddContextHelpButton(this, buttonRow, wxALIGN_CENTRE_VERTICAL | wxRIGHT | wxBOTTOM, 5);
    topSizer->Add(buttonRow, 0, wxALIGN_RIGHT);

    m_generalPage = new tvGeneralSettingsDialog(m_notebook);
    m_soundPage = new tvSoundSettingsDialog(m_notebook);
    m_notebook->AddPage(m_generalPage, wxS("General"), false);
    m_notebook->AddPage(m_soundPage, wxS("Sounds"), false);
    m_generalPage->TransferDataToWindow();
    m_soundPage->TransferDataToWindow();
    // The size given above would otherwise be all the room the pages get.
    wxSize notebookSize = m_notebook->GetBestSize();
    notebookSize.IncTo(wxSize(200, 160));
    m_notebook->SetMinSize(notebookSize);

    const bool toolTips = settings.m_showToolTips;
    SetHelp(ok, wxS("Confirms the changes on this dialog"), toolTips);
    SetHelp(cancel, wxS("Discards the changes on this dialog"), toolTips);
    SetHelp(help, wxS("Shows online help for this dialog"), toolTips);

    SetSizer(topSizer);
    topSizer->Fit(this);
    Centre(wxBOTH);
}

bool tvSettingsDialog::TransferDataToWindow()
{
    m_generalPage->TransferDataToWindow();
    m_soundPage->TransferDataToWindow();
    return true;
}

bool tvSettingsDialog::TransferDataFromWindow()
{
    m_generalPage->TransferDataFromWindow();
    m_soundPage->TransferDataFromWindow();
    return true;
}

void tvSettingsDialog::OnOK(wxCommandEvent&)
{
    TransferDataFromWindow();
    EndDialog(wxID_OK);
}

void tvSettingsDialog::OnCancel(wxCommandEvent&)
{
    // The pages changed the live settings as the user went along.
    wxGetApp().GetSettings() = m_savedSettings;
    EndDialog(wxID_CANCEL);
}

void tvSettingsDialog::OnHelp(wxCommandEvent&)
{
    const wxWindow* page = apNotebookGetSelectedPage(m_notebook);
    wxString topic;
    if (page && page == m_generalPage)
        topic = wxS("General settings dialog");
    else if (page && page == m_soundPage)
        topic = wxS("Sound settings dialog");
    if (topic.empty())
        return;

    // The main frame drops the controller when it closes.
    if (wxHtmlHelpController* helpController = wxGetApp().GetHelpController())
        helpController->DisplaySection(topic);
}

// ---------------------------------------------------------------------------
// tvGeneralSettingsDialog

tvGeneralSettingsDialog::tvGeneralSettingsDialog(wxWindow* parent)
    : wxPanel(parent, ID_GENERAL_SETTINGS, wxDefaultPosition, wxDefaultSize, kPageStyle, wxS("panel"))
{
    tvSettings& settings = wxGetApp().GetSettings();

    struct Option
    {
        int id;
        const char* label;
        bool* field;
        const char* help;
    };
    const Option options[] = {
        {ID_LOAD_LAST_DOCUMENT, "&Load last projects on startup", &settings.m_loadLastDocument,
         "If checked, the last saved project will be loaded on startup."},
        {ID_SHOW_WELCOME_DIALOG, "Show &welcome dialog on startup", &settings.m_showWelcomeDialog,
         "If checked, the Welcome dialog will be shown on startup."},
        {ID_SHOW_TOOLTIPS, "Show &tooltips", &settings.m_showToolTips,
         "If checked, shows short help messages when you hover over a control."},
    };

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, 5);

    const bool toolTips = settings.m_showToolTips;
    for (const Option& option : options)
    {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        wxCheckBox* box = new wxCheckBox(this, option.id, wxString::FromUTF8(option.label), wxDefaultPosition,
                                         wxDefaultSize, 0, wxGenericValidator(option.field));
        SetHelp(box, wxString::FromUTF8(option.help), toolTips);
        row->Add(box, 0, wxALIGN_CENTRE_VERTICAL | wxALL, 5);
        inner->Add(row, 0, wxEXPAND | wxALL, 5);
    }

    SetHelpText(wxS("The general settings dialog allows you to adjust a variety of settings."));

    SetSizer(outer);
    outer->Fit(this);
}

bool tvGeneralSettingsDialog::TransferDataToWindow()
{
    wxPanel::TransferDataToWindow();
    return true;
}

bool tvGeneralSettingsDialog::TransferDataFromWindow()
{
    wxPanel::TransferDataFromWindow();
    wxToolTip::Enable(wxGetApp().GetSettings().m_showToolTips);
    return true;
}

// ---------------------------------------------------------------------------
// tvSoundSettingsDialog

void tvSoundSettingsDialog::SetFilePrompt(const tvSoundFilePrompt& prompt)
{
    SoundFilePrompt() = prompt ? prompt : tvSoundFilePrompt(AskForSoundFile);
}

tvSoundSettingsDialog::tvSoundSettingsDialog(wxWindow* parent)
    : wxPanel(parent, ID_SOUND_SETTINGS, wxDefaultPosition, wxDefaultSize, kPageStyle, wxS("panel"))
{
    tvSettings& settings = wxGetApp().GetSettings();

    int textHeight = 0;
    GetTextExtent(wxS("X"), nullptr, &textHeight);

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND);

    wxBoxSizer* enableRow = new wxBoxSizer(wxHORIZONTAL);
    wxCheckBox* soundsEnabled = new wxCheckBox(this, ID_SOUNDS_ENABLED, wxS("&Enable sound"), wxDefaultPosition,
                                               wxDefaultSize, 0, wxGenericValidator(&settings.m_soundsEnabled));
    enableRow->Add(soundsEnabled, 0, wxALIGN_CENTRE_VERTICAL);
    inner->Add(enableRow, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* nameGroup = new wxBoxSizer(wxVERTICAL);
    nameGroup->Add(new wxStaticText(this, wxID_STATIC, wxS("Event &name:")), 0);
    wxBoxSizer* nameRow = new wxBoxSizer(wxHORIZONTAL);
    wxTextCtrl* eventName = new wxTextCtrl(this, ID_SOUND_EVENT_NAME, wxString(), wxDefaultPosition,
                                           wxSize(200, textHeight + 8), wxTE_READONLY);
    wxCheckBox* eventEnabled = new wxCheckBox(this, ID_SOUND_EVENT_ENABLED, wxS("Enab&le"));
    nameRow->Add(eventName, 1, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 5);
    nameRow->Add(eventEnabled, 0, wxALIGN_CENTRE_VERTICAL);
    nameGroup->Add(nameRow, 0, wxEXPAND);
    inner->Add(nameGroup, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* fileGroup = new wxBoxSizer(wxVERTICAL);
    fileGroup->Add(new wxStaticText(this, wxID_STATIC, wxS("&Filename:")), 0);
    wxBoxSizer* fileRow = new wxBoxSizer(wxHORIZONTAL);
    wxTextCtrl* filename =
        new wxTextCtrl(this, ID_SOUND_FILENAME, wxString(), wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
    wxButton* choose = MakeSmallButton(this, ID_CHOOSE_SOUND_FILE, wxS("..."));
    wxButton* play = MakeSmallButton(this, ID_PLAY_SOUND, wxS(">"));
    fileRow->Add(filename, 1, wxALIGN_CENTRE_VERTICAL);
    fileRow->Add(choose, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, 5);
    fileRow->Add(play, 0, wxALIGN_CENTRE_VERTICAL);
    fileGroup->Add(fileRow, 0, wxEXPAND);
    inner->Add(fileGroup, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* listGroup = new wxBoxSizer(wxVERTICAL);
    listGroup->Add(new wxStaticText(this, wxID_STATIC, wxS("E&vents:")), 0);
    wxListBox* events =
        new wxListBox(this, ID_SOUND_EVENTS, wxDefaultPosition, wxSize(200, 100), 0, nullptr, wxLB_SINGLE);
    listGroup->Add(events, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    inner->Add(listGroup, 1, wxEXPAND | wxALL, 5);

    const bool toolTips = settings.m_showToolTips;
    SetHelp(soundsEnabled, wxS("Check this to enable sound support, clear to disable sound support."), toolTips);
    SetHelp(eventName, wxS("Displays the event name for the selected sound."), toolTips);
    SetHelp(eventEnabled, wxS("Check this to enable the selected event, clear to disable it."), toolTips);
    SetHelp(filename, wxS("Displays the filename for the selected event."), toolTips);
    SetHelp(choose, wxS("Press this to choose a wave filename for the selected event."), toolTips);
    SetHelp(play, wxS("Press this to hear the sound for the selected event."), toolTips);
    SetHelp(events, wxS("Select one of these events to preview or edit its sound."), toolTips);
    SetHelpText(wxS("The sound settings dialog allows you to choose and disable the sounds that the program uses."));

    SetSizer(outer);
    outer->Fit(this);
}

bool tvSoundSettingsDialog::TransferDataToWindow()
{
    wxPanel::TransferDataToWindow();

    const tvSettings& settings = wxGetApp().GetSettings();
    wxListBox* events = FindControl<wxListBox>(this, ID_SOUND_EVENTS);
    events->Clear();
    for (size_t i = 0; i < settings.GetSoundCount(); ++i)
        events->Append(settings.GetSound(static_cast<int>(i))->GetEventName());

    if (!events->IsEmpty())
    {
        events->SetSelection(0);
        FillFromSelection();
    }
    return true;
}

bool tvSoundSettingsDialog::TransferDataFromWindow()
{
    wxPanel::TransferDataFromWindow();
    return true;
}

tvSound* tvSoundSettingsDialog::GetSelectedSound() const
{
    const int row = FindControl<wxListBox>(this, ID_SOUND_EVENTS)->GetSelection();
    if (row == wxNOT_FOUND)
        return nullptr;
    return wxGetApp().GetSettings().GetSound(row);
}

void tvSoundSettingsDialog::FillFromSelection()
{
    const tvSound* sound = GetSelectedSound();
    if (!sound)
        return;

    FindControl<wxCheckBox>(this, ID_SOUND_EVENT_ENABLED)->SetValue(sound->GetEnabled());
    FindControl<wxTextCtrl>(this, ID_SOUND_EVENT_NAME)->SetValue(sound->GetEventName());
    wxTextCtrl* filename = FindControl<wxTextCtrl>(this, ID_SOUND_FILENAME);
    filename->SetValue(sound->GetFilename());
    // The end of a long path says most about the file.
    filename->SetInsertionPointEnd();
}

void tvSoundSettingsDialog::OnListSelect(wxCommandEvent&)
{
    FillFromSelection();
}

void tvSoundSettingsDialog::OnEnableEvent(wxCommandEvent&)
{
    if (tvSound* sound = GetSelectedSound())
        sound->SetEnabled(FindControl<wxCheckBox>(this, ID_SOUND_EVENT_ENABLED)->GetValue());
}

void tvSoundSettingsDialog::OnChooseFile(wxCommandEvent&)
{
    tvSound* sound = GetSelectedSound();
    if (!sound)
        return;

    tvSoundFileRequest request;
    request.title = wxS("Choose a sound file");
    request.folder = wxPathOnly(sound->GetFilename());
    if (request.folder.empty())
        request.folder = DefaultSoundFolder();
    request.defaultFile = wxFileNameFromPath(sound->GetFilename());
    request.extension = wxS("wav");
    request.wildcard = wxS("*.wav");

    const wxString chosen = SoundFilePrompt()(request);
    if (chosen.empty() || !wxFileExists(chosen))
        return;

    wxTextCtrl* filename = FindControl<wxTextCtrl>(this, ID_SOUND_FILENAME);
    filename->SetValue(chosen);
    filename->SetInsertionPointEnd();
    sound->SetFilename(chosen);
    sound->ClearWave();
    sound->LoadWave();
}

void tvSoundSettingsDialog::OnPlay(wxCommandEvent&)
{
    tvSound* sound = GetSelectedSound();
    if (!sound)
        return;

    if (!sound->IsOk())
        sound->LoadWave();
    // Without an audio device the toolkit declines to play; that is fine.
    if (sound->IsOk())
        sound->GetWave()->Play(wxSOUND_ASYNC);
}
