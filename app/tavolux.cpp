#include "tavolux.h"

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/cshelp.h>
#include <wx/html/helpctrl.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sysopt.h>

#include "appconfig.h"
#include "aputils.h"
#include "imagewindow.h"
#include "mainframe.h"

wxBEGIN_EVENT_TABLE(tvApp, wxApp)
wxEND_EVENT_TABLE()

namespace {

const int kMaxHistoryFiles = 9;
const wxString kHistoryGroup = wxS("FileHistory/");

} // namespace

tvApp::tvApp()
    : m_fileHistory(kMaxHistoryFiles, wxID_FILE1),
      m_helpController(nullptr),
      m_fileSystem(new wxFileSystem)
{
}

tvApp::~tvApp()
{
    delete m_fileSystem;
}

bool tvApp::OnInit()
{
    wxSystemOptions::SetOption(wxS("msw.remap"), 0);
    wxSystemOptions::SetOption(wxS("msw.notebook.themed-background"), 0);
    wxSystemOptions::SetOption(wxS("msw.window.no-clip-children"), 1);
    wxSystemOptions::SetOption(wxS("osx.toolbar.expanded"), 1);

    wxLog::SetTimestamp(wxEmptyString);
    delete wxHelpProvider::Set(new wxSimpleHelpProvider);

    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxGIFHandler);
    wxImage::AddHandler(new wxTIFFHandler);
    wxImage::AddHandler(new wxPNMHandler);
    wxImage::AddHandler(new wxPCXHandler);
    wxImage::AddHandler(new wxXPMHandler);

    m_helpController = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr);

    wxFileSystem::AddHandler(new wxArchiveFSHandler);

    m_appDir = apFindAppPath(argv[0], wxGetCwd(), wxS("TAVOLUXDIR")) + wxS("/../Resources");

    m_settings.Init();
    LoadConfig();

    const wxRect& rect = m_settings.m_frameRect;
    apMainFrame* frame = new apMainFrame(nullptr, wxID_ANY, m_settings.GetAppName(), rect.GetPosition(),
                                         rect.GetSize(), wxDEFAULT_FRAME_STYLE);
    SetTopWindow(frame);

    {
        std::unique_ptr<wxFileConfig> config = tvOpenConfig();
        frame->GetImageBrowserWindow()->LoadConfig(*config);
        frame->GetImageBrowserWindow()->InitPanel();
    }

    if (m_settings.m_frameStatus == tvFRAME_ICONIZED)
        frame->Iconize(true);
    else if (m_settings.m_frameStatus == tvFRAME_MAXIMIZED)
        frame->Maximize(true);

    LoadFileHistory();

    GetTopWindow()->Show(true);
    return true;
}

int tvApp::OnExit()
{
    SaveConfig();
    SaveFileHistory();
    return 0;
}

wxString tvApp::GetFullAppPath(const wxString& name) const
{
    wxString path = m_appDir;
    if (!path.EndsWith(wxS("/")) && !name.StartsWith(wxS("/")))
        path += wxS("/");
    return path + name;
}

void tvApp::ClearHelpController()
{
    delete m_helpController;
    m_helpController = nullptr;
}

bool tvApp::GetHiColour() const
{
    static const bool hiColour = wxDisplayDepth() > 15;
    return hiColour;
}

bool tvApp::UsingTooltips()
{
    return m_settings.m_showToolTips;
}

bool tvApp::LoadConfig()
{
    m_settings.LoadConfig();
    return true;
}

bool tvApp::SaveConfig()
{
    m_settings.SaveConfig();
    return true;
}

void tvApp::LoadFileHistory()
{
    std::unique_ptr<wxFileConfig> config = tvOpenConfig();
    config->SetPath(kHistoryGroup);
    m_fileHistory.Load(*config);
    config->SetPath(wxS("/"));
}

void tvApp::SaveFileHistory()
{
    std::unique_ptr<wxFileConfig> config = tvOpenConfig();
    config->SetPath(kHistoryGroup);
    m_fileHistory.Save(*config);
    config->SetPath(wxS("/"));
}
