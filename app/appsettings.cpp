#include "app/appsettings.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "app/appconfig.h"
#include "app/colourstrings.h"
#include "app/fontstrings.h"
#include "app/notebookpages.h"
#include "app/settingsdialog.h"
#include "app/tavolux.h"

wxIMPLEMENT_DYNAMIC_CLASS(tvSettings, wxObject);

namespace {

const wxString kStartProgram = wxS("Start Program");
const wxString kExitProgram = wxS("Exit Program");

const wxString kSoundEventKey = wxS("Sounds/SoundEvent%d");
const wxString kSoundFilenameKey = wxS("Sounds/SoundFilename%d");
const wxString kSoundEnabledKey = wxS("Sounds/SoundEnabled%d");

} // namespace

tvSettings::tvSettings()
    : m_showToolBar(true),
      m_smallToolbar(true),
      m_frameRect(10, 10, -1, -1),
      m_captureWindowRect(200, 200, 400, 400),
      m_paletteRect(300, 300, 400, 200),
      m_backgroundStyle(wxS("Colour")),
      m_backgroundColour(140, 172, 179),
      m_backgroundBitmapFile(wxS("Backgrounds/brushedalum.jpg")),
      m_runCount(0),
      m_soundsEnabled(false),
      m_appName(wxS("Tavolux")),
      m_showSplashScreen(false),
      m_loadLastDocument(true),
      m_showToolTips(true),
      m_browserFilterIndex(0),
      m_exportFilterIndex(0),
      m_frameStatus(tvFRAME_NORMAL),
      m_showWelcomeDialog(true),
      m_mainSashSize(200),
      m_showTrayIcon(true)
{}

tvSettings::tvSettings(const tvSettings& other) : tvSettings()
{
    Copy(other);
}

tvSettings::~tvSettings()
{
    ClearSounds();
}

tvSettings& tvSettings::operator=(const tvSettings& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

void tvSettings::Copy(const tvSettings& other)
{
    m_documentDir = other.m_documentDir;
    m_lastDocument = other.m_lastDocument;
    m_showToolBar = other.m_showToolBar;
    m_smallToolbar = other.m_smallToolbar;
    m_frameRect = other.m_frameRect;
    m_captureWindowRect = other.m_captureWindowRect;
    m_paletteRect = other.m_paletteRect;
    m_backgroundStyle = other.m_backgroundStyle;
    m_backgroundColour = other.m_backgroundColour;
    m_backgroundBitmapFile = other.m_backgroundBitmapFile;
    m_editWindowFont = other.m_editWindowFont;
    m_runCount = other.m_runCount;
    m_soundsEnabled = other.m_soundsEnabled;
    m_showSplashScreen = other.m_showSplashScreen;
    m_userName = other.m_userName;
    m_loadLastDocument = other.m_loadLastDocument;
    m_showToolTips = other.m_showToolTips;
    m_browserFilterIndex = other.m_browserFilterIndex;
    m_exportFilterIndex = other.m_exportFilterIndex;
    m_exportDir = other.m_exportDir;
    m_showWelcomeDialog = other.m_showWelcomeDialog;
    m_mainSashSize = other.m_mainSashSize;
    m_showTrayIcon = other.m_showTrayIcon;

    SoundIndex index = IndexSounds();
    for (const auto& sound : other.m_sounds)
        *FindOrAddSound(sound->GetEventName(), wxEmptyString, index) = *sound;
}

bool tvSettings::Init()
{
    m_documentDir.clear();
    m_editWindowFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (m_userName.empty())
        m_userName = wxGetUserName();
    if (!wxFileName(m_backgroundBitmapFile).IsAbsolute())
        m_backgroundBitmapFile = wxGetApp().GetFullAppPath(m_backgroundBitmapFile);

    SoundIndex index = IndexSounds();
    FindOrAddSound(kStartProgram, wxGetApp().GetFullAppPath(wxS("Sounds/dooropen01.wav")), index);
    FindOrAddSound(kExitProgram, wxGetApp().GetFullAppPath(wxS("Sounds/doorslam01.wav")), index);
    return true;
}

std::vector<tvConfigField> tvSettings::StoredFields()
{
    // In the order they are written. Each group's keys stay together in
    // the file, so the colour, font and sound entries written after this
    // list still land in their own groups.
    return {
        {"Files/LastFile", &m_lastFilename},
        {"Files/DocumentDir", &m_documentDir},
        {"Files/ExportDir", &m_exportDir},
        {"Misc/UserName", &m_userName},
        {"Misc/FrameStatus", &m_frameStatus},
        {"Misc/BrowserFilterIndex", &m_browserFilterIndex},
        {"Misc/ExportFilterIndex", &m_exportFilterIndex},
        {"Misc/ShowToolTips", &m_showToolTips},
        {"Misc/LastDocument", &m_lastDocument},
        {"Misc/LoadLastDocument", &m_loadLastDocument},
        {"Misc/ShowWelcomeDialog", &m_showWelcomeDialog},
        {"Misc/Ran", &m_runCount},
        {"Misc/ShowTrayIcon", &m_showTrayIcon},
        {"Windows/ShowToolBar", &m_showToolBar},
        {"Windows/WindowX", &m_frameRect.x},
        {"Windows/WindowY", &m_frameRect.y},
        {"Windows/WindowWidth", &m_frameRect.width},
        {"Windows/WindowHeight", &m_frameRect.height},
        {"Windows/CaptureWindowX", &m_captureWindowRect.x},
        {"Windows/CaptureWindowY", &m_captureWindowRect.y},
        {"Windows/CaptureWindowWidth", &m_captureWindowRect.width},
        {"Windows/CaptureWindowHeight", &m_captureWindowRect.height},
        {"Windows/PaletteX", &m_paletteRect.x},
        {"Windows/PaletteY", &m_paletteRect.y},
        {"Windows/PaletteWidth", &m_paletteRect.width},
        {"Windows/PaletteHeight", &m_paletteRect.height},
        {"Windows/ShowSplashScreen", &m_showSplashScreen},
        {"Windows/SmallToolbar", &m_smallToolbar},
        {"Windows/MainSashSize", &m_mainSashSize},
        {"Style/BackgroundStyle", &m_backgroundStyle},
        {"Style/BackgroundBitmap", &m_backgroundBitmapFile},
        {"Sounds/SoundsEnabled", &m_soundsEnabled},
    };
}

bool tvSettings::LoadConfig()
{
    std::unique_ptr<wxFileConfig> config = tvOpenConfig();

    tvConfigRead(*config, StoredFields());
    m_runCount++;

    wxString colour;
    if (tvConfigRead(*config, wxS("Style/BackgroundColour"), &colour))
        m_backgroundColour = apHexStringToColour(colour);

    wxString font;
    tvConfigRead(*config, wxS("Style/EditWindowFont"), &font);
    if (!font.empty())
        m_editWindowFont = apStringToFont(font);

    SoundIndex index = IndexSounds();
    wxString eventName;
    for (int number = 1; tvConfigRead(*config, wxString::Format(kSoundEventKey, number), &eventName); ++number)
    {
        tvSound* sound = FindOrAddSound(eventName, wxEmptyString, index);

        wxString filename = sound->GetFilename();
        tvConfigRead(*config, wxString::Format(kSoundFilenameKey, number), &filename);
        sound->SetFilename(filename);

        bool enabled = sound->GetEnabled();
        tvConfigRead(*config, wxString::Format(kSoundEnabledKey, number), &enabled);
        sound->SetEnabled(enabled);
    }

    LoadSounds();

    // The marker stays 1 on disk while the program runs; finding it set at
    // start-up means the last run ended without saving.
    int running = 0;
    tvConfigRead(*config, wxS("Misc/RunningProgram"), &running);
    if (running != 0)
        m_loadLastDocument = false;
    config->Write(wxS("Misc/RunningProgram"), 1);
    config->Flush();

    return true;
}

bool tvSettings::SaveConfig()
{
    std::unique_ptr<wxFileConfig> config = tvOpenConfig();

    tvConfigWrite(*config, StoredFields());
    config->Write(wxS("Style/BackgroundColour"), apColourToHexString(m_backgroundColour));
    config->Write(wxS("Style/EditWindowFont"), apFontToString(m_editWindowFont));

    for (size_t index = 0; index < m_sounds.size(); ++index)
    {
        const int number = static_cast<int>(index) + 1;
        const tvSound& sound = *m_sounds[index];
        config->Write(wxString::Format(kSoundEventKey, number), sound.GetEventName());
        config->Write(wxString::Format(kSoundFilenameKey, number), sound.GetFilename());
        config->Write(wxString::Format(kSoundEnabledKey, number), sound.GetEnabled());
    }

    config->Write(wxS("Misc/RunningProgram"), 0);
    return true;
}

tvSound* tvSettings::GetSound(const wxString& eventName) const
{
    for (const auto& sound : m_sounds)
        if (sound->GetEventName() == eventName)
            return sound.get();
    return nullptr;
}

tvSound* tvSettings::GetSound(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_sounds.size())
        return nullptr;
    return m_sounds[index].get();
}

tvSettings::SoundIndex tvSettings::IndexSounds() const
{
    SoundIndex index;
    for (const auto& sound : m_sounds)
        index.emplace(sound->GetEventName(), sound.get());
    return index;
}

tvSound* tvSettings::FindOrAddSound(const wxString& eventName, const wxString& filename, SoundIndex& index)
{
    const auto found = index.find(eventName);
    if (found != index.end())
        return found->second;
    m_sounds.push_back(std::make_unique<tvSound>(eventName, filename));
    index.emplace(eventName, m_sounds.back().get());
    return m_sounds.back().get();
}

void tvSettings::ClearSounds()
{
    m_sounds.clear();
}

bool tvSettings::LoadSounds() const
{
    for (const auto& sound : m_sounds)
        sound->LoadWave();
    return true;
}

bool tvSettings::PlaySound(const wxString&, bool) const
{
    return false;
}

wxString tvSettings::GenerateFilename(const wxString& name)
{
    wxString stem = m_lastFilename.empty() ? wxGetApp().GetAppDir() : wxPathOnly(m_lastFilename);
    if (!stem.EndsWith(wxS("/")))
        stem += wxS("/");
    stem += name;

    wxString candidate = stem + wxS(".mpr");
    for (int counter = 1; wxFileExists(candidate); ++counter)
        candidate = stem + wxString::Format(wxS("%d"), counter) + wxS(".mpr");

    m_lastFilename = candidate;
    return candidate;
}

void tvSettings::ShowSettingsDialog(const wxString& page)
{
    tvSettingsDialog* dialog = new tvSettingsDialog(wxGetApp().GetTopWindow());
    if (!page.empty())
    {
        const int index = apFindNotebookPage(dialog->GetNotebook(), page);
        if (index != wxNOT_FOUND)
            dialog->GetNotebook()->SetSelection(index);
    }
    dialog->ShowModal();
    dialog->Destroy();
}
