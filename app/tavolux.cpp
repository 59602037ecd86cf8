#include "app/tavolux.h"

#include <clocale>

#include <wx/bitmap.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/cshelp.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sysopt.h>

#include "app/appconfig.h"
#include "app/folders.h"
#include "app/imagewindow.h"
#include "app/mainframe.h"
#include "datautils/resourceio.h"
#include "uiutils/uiutils.h"

wxBEGIN_EVENT_TABLE(tvApp, wxApp)
wxEND_EVENT_TABLE()

namespace {

const int kMaxHistoryFiles = 9;
const wxString kHistoryGroup = wxS("FileHistory/");

} // namespace

tvApp::tvApp() : m_fileHistory(kMaxHistoryFiles, wxID_FILE1), m_helpController(nullptr), m_fileSystem(new wxFileSystem)
{}

tvApp::~tvApp()
{
    // The frame drops the help controller as it closes; a run that ends
    // without that close must not leak it.
    ClearHelpController();
    delete m_fileSystem;
}

bool tvApp::Initialize(int& count, wxChar** arguments)
{
    if (!wxApp::Initialize(count, arguments))
        return false;
    // The toolkit leaves the C library in the "C" locale, where narrow text
    // from the environment cannot be decoded once it holds a letter beyond
    // ASCII (HOME, and with it the place of the configuration file), and
    // wide characters have no case or class beyond ASCII. Only the character
    // type is taken: numbers and sorting stay as in "C". The configuration
    // file (UTF-8) and the C array output do not depend on it.
    std::setlocale(LC_CTYPE, "");
    return true;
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

    // The help book belongs with the controller, but it lives in the
    // resources folder, known only from here on (the "#zip:" handler is in
    // place by now too). A missing book is no reason for an error dialog.
    {
        wxLogNull noMissingBookMessage;
        m_helpController->AddBook(wxFileName(GetFullAppPath(wxS("tavolux.htb"))));
    }

    m_settings.Init();
    LoadConfig();

    // The saved rectangle may come from a display arrangement that has gone,
    // or from a damaged file: the whole frame, title bar included, must be
    // on screen. Kept fitted, so a run that ends maximized stores it so.
    // Without a saved size the frame chooses its own, on screen too.
    wxRect& saved = m_settings.m_frameRect;
    if (saved.width >= 1 && saved.height >= 1)
        saved = UIUtilities::FitToWorkArea(saved);
    else
        saved.SetPosition(UIUtilities::FitToWorkArea(wxRect(saved.GetPosition(), wxSize(1, 1))).GetPosition());
    const wxRect& rect = m_settings.m_frameRect;
    apMainFrame* frame = new apMainFrame(nullptr, wxID_ANY, m_settings.GetAppName(), rect.GetPosition(), rect.GetSize(),
                                         wxDEFAULT_FRAME_STYLE);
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

wxString tvApp::GetAppResourcesFilename() const
{
    return GetFullAppPath(wxS("tavolux.bin"));
}

// The toolkit reports a damaged archive through the log, which would be an
// error dialog at start-up; here a damaged archive is just a missing one.
bool tvApp::LoadBitmapResource(wxBitmap& bitmap, const wxString& name, int bitmapType, bool addToMemoryFS)
{
    wxLogNull quiet;
    wxMemoryBuffer bytes;
    if (ResourceIO::ReadLocation(*m_fileSystem, GetAppResourcesFilename() + wxS("#zip:") + name, bytes))
    {
        const wxImage image = ResourceIO::ImageFromBytes(bytes, bitmapType);
        bitmap = image.IsOk() ? wxBitmap(image, -1, 1.0) : wxBitmap();
    }

    const wxString loose = GetFullAppPath(name);
    if (!bitmap.IsOk() && wxFileExists(loose))
        bitmap.LoadFile(loose, static_cast<wxBitmapType>(bitmapType));
    if (bitmap.IsOk() && addToMemoryFS)
        ResourceIO::AddMemoryImage(name, bitmap.ConvertToImage(), bitmapType);
    return bitmap.IsOk();
}

bool tvApp::LoadImageResource(wxImage& image, const wxString& name, int bitmapType, bool addToMemoryFS)
{
    wxLogNull quiet;
    wxMemoryBuffer bytes;
    if (ResourceIO::ReadLocation(*m_fileSystem, GetAppResourcesFilename() + wxS("#zip:") + name, bytes))
        image = ResourceIO::ImageFromBytes(bytes, bitmapType);

    const wxString loose = GetFullAppPath(name);
    if (!image.IsOk() && wxFileExists(loose))
        image.LoadFile(loose, static_cast<wxBitmapType>(bitmapType), -1);
    if (image.IsOk() && addToMemoryFS)
        ResourceIO::AddMemoryImage(name, image, bitmapType);
    return image.IsOk();
}

bool tvApp::LoadTextResource(wxString& text, const wxString& name, bool addToMemoryFS)
{
    wxLogNull quiet;
    wxMemoryBuffer bytes;
    if (!ResourceIO::ReadLocation(*m_fileSystem, GetAppResourcesFilename() + wxS("#zip:") + name, bytes))
    {
        const wxString loose = GetFullAppPath(name);
        if (!wxFileExists(loose))
            return false;
        bytes = ResourceIO::ReadLocalFile(loose);
    }
    text = ResourceIO::Latin1Text(bytes);

    if (addToMemoryFS)
    {
        // Latin-1 gives back exactly the bytes that were read.
        const wxCharBuffer latin1 = text.mb_str(wxConvISO8859_1);
        ResourceIO::AddMemoryFile(name, latin1.data(), latin1.length());
    }
    return true;
}

bool tvApp::CopyTextResourceToFile(const wxString& name, const wxString& filename)
{
    wxLogNull quiet;
    wxMemoryBuffer bytes;
    if (!ResourceIO::ReadLocation(*m_fileSystem, GetAppResourcesFilename() + wxS("#zip:") + name, bytes))
        return false;
    return ResourceIO::WriteLocalFile(filename, bytes);
}

bool tvApp::GetMemoryTextResource(const wxString&, wxString&)
{
    return false;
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
