#include "appsettings.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "appconfig.h"
#include "aputils.h"
#include "settingsdialog.h"
#include "tavolux.h"

wxIMPLEMENT_DYNAMIC_CLASS(tvSettings, wxObject);

namespace {

const wxString kStartProgram = wxS("Start Program");
const wxString kExitProgram = wxS("Exit Program");

const wxString kSoundEventKey = wxS("Sounds/SoundEvent%d");
const wxString kSoundFilenameKey = wxS("Sounds/SoundFilename%d");
const wxString kSoundEnabledKey = wxS("Sounds/SoundEnabled%d");

struct RectKeys
{
    const char* x;
    const char* y;
    const char* width;
    const char* height;
};

const RectKeys kFrameKeys = {"Windows/WindowX", "Windows/WindowY", "Windows/WindowWidth",
                             "Windows/WindowHeight"};
const RectKeys kCaptureKeys = {"Windows/CaptureWindowX", "Windows/CaptureWindowY",
                               "Windows/CaptureWindowWidth", "Windows/CaptureWindowHeight"};
const RectKeys kPaletteKeys = {"Windows/PaletteX", "Windows/PaletteY", "Windows/PaletteWidth",
                               "Windows/PaletteHeight"};

void ReadRect(const wxConfigBase& config, const RectKeys& keys, wxRect& rect)
{
    tvConfigRead(config, keys.x, &rect.x);
    tvConfigRead(config, keys.y, &rect.y);
    tvConfigRead(config, keys.width, &rect.width);
    tvConfigRead(config, keys.height, &rect.height);
}

void WriteRect(wxConfigBase& config, const RectKeys& keys, const wxRect& rect)
{
    config.Write(keys.x, rect.x);
    config.Write(keys.y, rect.y);
    config.Write(keys.width, rect.width);
    config.Write(keys.height, rect.height);
}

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
{
}

tvSettings::tvSettings(const tvSettings& other)
    : tvSettings()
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

bool tvSettings::LoadConfig()
{
    std::unique_ptr<wxFileConfig> config = tvOpenConfig();

    tvConfigRead(*config, wxS("Files/LastFile"), &m_lastFilename);
    tvConfigRead(*config, wxS("Files/DocumentDir"), &m_documentDir);
    tvConfigRead(*config, wxS("Files/ExportDir"), &m_exportDir);
    tvConfigRead(*config, wxS("Misc/UserName"), &m_userName);
    tvConfigRead(*config, wxS("Misc/FrameStatus"), &m_frameStatus);
    tvConfigRead(*config, wxS("Misc/BrowserFilterIndex"), &m_browserFilterIndex);
    tvConfigRead(*config, wxS("Misc/ExportFilterIndex"), &m_exportFilterIndex);
    tvConfigRead(*config, wxS("Misc/ShowToolTips"), &m_showToolTips);
    tvConfigRead(*config, wxS("Misc/LastDocument"), &m_lastDocument);
    tvConfigRead(*config, wxS("Misc/LoadLastDocument"), &m_loadLastDocument);
    tvConfigRead(*config, wxS("Misc/ShowWelcomeDialog"), &m_showWelcomeDialog);
    tvConfigRead(*config, wxS("Misc/Ran"), &m_runCount);
    tvConfigRead(*config, wxS("Misc/ShowTrayIcon"), &m_showTrayIcon);

    m_runCount++;

    tvConfigRead(*config, wxS("Windows/ShowToolBar"), &m_showToolBar);
    ReadRect(*config, kFrameKeys, m_frameRect);
    tvConfigRead(*config, wxS("Windows/ShowSplashScreen"), &m_showSplashScreen);
    tvConfigRead(*config, wxS("Windows/SmallToolbar"), &m_smallToolbar);
    tvConfigRead(*config, wxS("Windows/MainSashSize"), &m_mainSashSize);
    ReadRect(*config, kCaptureKeys, m_captureWindowRect);
    ReadRect(*config, kPaletteKeys, m_paletteRect);

    tvConfigRead(*config, wxS("Style/BackgroundStyle"), &m_backgroundStyle);
    tvConfigRead(*config, wxS("Style/BackgroundBitmap"), &m_backgroundBitmapFile);

    wxString colour = wxS("FFFFFF");
    if (tvConfigRead(*config, wxS("Style/BackgroundColour"), &colour))
        m_backgroundColour = apHexStringToColour(colour);

    wxString font;
    tvConfigRead(*config, wxS("Style/EditWindowFont"), &font);
    if (!font.empty())
        m_editWindowFont = apStringToFont(font);

    tvConfigRead(*config, wxS("Sounds/SoundsEnabled"), &m_soundsEnabled);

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

    config->Write(wxS("Files/LastFile"), m_lastFilename);
    config->Write(wxS("Files/DocumentDir"), m_documentDir);
    config->Write(wxS("Files/ExportDir"), m_exportDir);
    config->Write(wxS("Misc/UserName"), m_userName);
    config->Write(wxS("Misc/FrameStatus"), m_frameStatus);
    config->Write(wxS("Misc/BrowserFilterIndex"), m_browserFilterIndex);
    config->Write(wxS("Misc/ExportFilterIndex"), m_exportFilterIndex);
    config->Write(wxS("Misc/ShowToolTips"), m_showToolTips);
    config->Write(wxS("Misc/LastDocument"), m_lastDocument);
    config->Write(wxS("Misc/LoadLastDocument"), m_loadLastDocument);
    config->Write(wxS("Misc/ShowWelcomeDialog"), m_showWelcomeDialog);
    config->Write(wxS("Misc/Ran"), m_runCount);
    config->Write(wxS("Misc/ShowTrayIcon"), m_showTrayIcon);

    config->Write(wxS("Windows/ShowToolBar"), m_showToolBar);
    WriteRect(*config, kFrameKeys, m_frameRect);
    WriteRect(*config, kCaptureKeys, m_captureWindowRect);
    WriteRect(*config, kPaletteKeys, m_paletteRect);
    config->Write(wxS("Windows/ShowSplashScreen"), m_showSplashScreen);
    config->Write(wxS("Windows/SmallToolbar"), m_smallToolbar);
    config->Write(wxS("Windows/MainSashSize"), m_mainSashSize);

    config->Write(wxS("Style/BackgroundStyle"), m_backgroundStyle);
    config->Write(wxS("Style/BackgroundBitmap"), m_backgroundBitmapFile);
    config->Write(wxS("Style/BackgroundColour"), apColourToHexString(m_backgroundColour));
    config->Write(wxS("Style/EditWindowFont"), apFontToString(m_editWindowFont));

    config->Write(wxS("Sounds/SoundsEnabled"), m_soundsEnabled);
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
