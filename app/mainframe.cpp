#include "app/mainframe.h"

#include <algorithm>

#include <wx/cshelp.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/html/helpctrl.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/tokenzr.h>
#include <wx/toolbar.h>

#include "app/appconfig.h"
#include "app/firstshow.h"
#include "app/folders.h"
#include "app/imagewindow.h"
#include "app/launch.h"
#include "app/tavolux.h"
#include "app/version.h"
#include "filebrowser/browser.h"
#include "uiutils/uiutils.h"

#include "bitmaps/copy.xpm"
#include "bitmaps/editimage.xpm"
#include "bitmaps/save.xpm"
#include "bitmaps/tavolux32.xpm"

wxIMPLEMENT_CLASS(apMainFrame, wxFrame);

wxBEGIN_EVENT_TABLE(apMainFrame, wxFrame)
    EVT_CLOSE(apMainFrame::OnCloseWindow)
    EVT_MENU(wxID_ABOUT, apMainFrame::OnAbout)
    EVT_MENU(ID_HELP_ABOUT, apMainFrame::OnAbout)
    EVT_MENU(wxID_EXIT, apMainFrame::OnExit)
    EVT_MENU(wxID_COPY, apMainFrame::OnCopyImage)
    EVT_MENU(wxID_SAVE, apMainFrame::OnSaveImage)
    EVT_MENU(ID_SETTINGS, apMainFrame::OnSettings)
    EVT_MENU(ID_SHOW_TOOLBAR, apMainFrame::OnShowToolbar)
    EVT_MENU(ID_EDIT_IMAGE, apMainFrame::OnEditImage)
    EVT_MENU(ID_CONVERT_FOLDER, apMainFrame::OnConvertFolder)
    EVT_MENU(wxID_CONTEXT_HELP, apMainFrame::OnContextHelp)
    EVT_MENU(wxID_HELP_CONTENTS, apMainFrame::OnHelpContents)
    EVT_UPDATE_UI(ID_EDIT_IMAGE, apMainFrame::OnUpdateEditImage)
    EVT_UPDATE_UI(ID_CONVERT_FOLDER, apMainFrame::OnUpdateConvertFolder)
    EVT_UPDATE_UI(wxID_COPY, apMainFrame::OnUpdateCopyImage)
    EVT_UPDATE_UI(wxID_SAVE, apMainFrame::OnUpdateSaveImage)
    EVT_UPDATE_UI(wxID_HELP_CONTENTS, apMainFrame::OnUpdateHelpContents)
wxEND_EVENT_TABLE()

apMainFrame::apMainFrame(wxFrame* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                         long style)
    : wxFrame(parent, id, title, pos, size, style), m_imageWindow(nullptr), m_fileMenu(nullptr)
{
    UIUtilities::SetStandardWindowVariant(this);

    SetIcon(wxIcon(tavolux32_xpm));

    CreateStatusBar(1, wxSTB_DEFAULT_STYLE, 0);
    SetMenuBar(CreateMenuBar());

    InitToolBar(CreateToolBar(wxNO_BORDER | wxTB_FLAT | wxTB_HORIZONTAL, wxID_ANY));

    const tvSettings& settings = wxGetApp().GetSettings();
    if (settings.m_showToolBar)
    {
        GetMenuBar()->Check(ID_SHOW_TOOLBAR, true);
    }
    else
    {
        GetMenuBar()->Check(ID_SHOW_TOOLBAR, false);
        GetToolBar()->Show(false);
        ResizeFrame();
    }

    CreateWindows(this);
    if (!size.IsFullySpecified())
        FitFirstView();
    // Too small a frame has no room for tree and preview. A floor also keeps
    // a window manager's brief tiny size at mapping from squashing the
    // browser's restored sash position.
    SetMinSize(wxSize(400, 300));

    LoadSplashHtml();
}

apMainFrame::~apMainFrame()
{
    // The history outlives the frame; it must not keep a deleted menu.
    if (m_fileMenu)
        wxGetApp().GetFileHistory()->RemoveMenu(m_fileMenu);
}

bool apMainFrame::Show(bool show)
{
    if (show && !IsShown())
        apPrepareFirstShow(this);
    return wxFrame::Show(show);
}

wxMenuBar* apMainFrame::CreateMenuBar()
{
    m_fileMenu = new wxMenu;
    wxGetApp().GetFileHistory()->UseMenu(m_fileMenu);
    m_fileMenu->Append(wxID_SAVE, wxS("&Save XPM image\tCtrl+S"), wxS("Save the image"));
    m_fileMenu->Append(ID_EDIT_IMAGE, wxS("&Edit image\tCtrl+E"), wxS("Edit the image"));
    m_fileMenu->Append(ID_CONVERT_FOLDER, wxS("Convert &folder\u2026"),
                       wxS("Convert every image in the selected folder with the current options"));
    m_fileMenu->Append(wxID_ABOUT, wxS("&About Tavolux..."), wxS("About Tavolux"));
    m_fileMenu->Append(ID_SETTINGS, wxS("Se&ttings...\tCtrl+,"), wxS("Change the global settings"));
    m_fileMenu->Append(wxID_EXIT, wxS("E&xit\tAlt+X"), wxS("Exit the application"));

    wxMenu* viewMenu = new wxMenu;
    viewMenu->AppendCheckItem(ID_SHOW_TOOLBAR, wxS("Show &Toolbar"), wxS("Toggle the toolbar on and off"));

    wxMenu* helpMenu = new wxMenu;
    helpMenu->Append(wxID_HELP_CONTENTS, wxS("&Contents\tF1"), wxS("Show the Tavolux help book"));
    helpMenu->Append(wxID_CONTEXT_HELP, wxS("What's &This?\tShift+F1"), wxS("Show help for the next window you click"));
    helpMenu->Append(ID_HELP_ABOUT, wxS("&About Tavolux..."), wxS("About Tavolux"));

    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(m_fileMenu, wxS("&File"));
    menuBar->Append(viewMenu, wxS("&View"));
    menuBar->Append(helpMenu, wxS("&Help"));
    return menuBar;
}

void apMainFrame::InitToolBar(wxToolBar* toolBar)
{
    toolBar->SetHelpText(wxS("The toolbar gives you easy access to commonly used commands."));

    toolBar->AddTool(wxID_SAVE, wxEmptyString, wxBitmap(save_xpm), wxS("Save the XPM image"));
    toolBar->AddTool(ID_EDIT_IMAGE, wxEmptyString, wxBitmap(editimage_xpm),
                     wxS("Edit the image with an external application"));
    toolBar->AddSeparator();
    toolBar->AddTool(wxID_COPY, wxEmptyString, wxBitmap(copy_xpm), wxS("Copy image to the clipboard"));

    toolBar->Realize();
}

bool apMainFrame::CreateWindows(wxWindow* parent)
{
    m_imageWindow = new tvImageWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(500, 400), 0);

    // A first run, or a remembered folder that is gone, starts in the
    // user's pictures.
    const wxString& documentDir = wxGetApp().GetSettings().m_documentDir;
    m_imageWindow->GetBrowserWindow()->SetDirSelection(
        !documentDir.empty() && wxDirExists(documentDir) ? documentDir : apPicturesFolder());
    return true;
}

void apMainFrame::FitFirstView()
{
    // The workspace fills the client area; a small display gets what it has.
    auto fit = [this] {
        const wxSize full = m_imageWindow->GetFullViewSize();
        const wxRect area = wxDisplay(this).GetClientArea();
        SetClientSize(wxSize(std::min(full.x, area.width), std::min(full.y, area.height)));
    };
    // Controls measure themselves in full only once realized, and realizing
    // lays out the window at the size it has then: so first a size from
    // the measures before, then from those after.
    fit();
    apRealize(this);
    fit();
}

void apMainFrame::LoadSplashHtml()
{
    // Relative picture references in the page resolve in the resources
    // folder. A folder that is not there would be an error dialog.
    {
        wxLogNull noMissingFolderMessage;
        wxSetWorkingDirectory(wxGetApp().GetAppDir());
    }

    // wxHtmlWindow's layout time grows with the square of the page's length:
    // a page of a few megabytes would stall start-up for minutes. An About
    // page needs a few kilobytes.
    const size_t maxPageLength = 64 * 1024;
    wxString page;
    if (!wxGetApp().LoadTextResource(page, wxS("splash.htm"), false) || page.length() > maxPageLength)
        return;
    page.Replace(wxS("$VERSION$"), tvVersionString());
    page.Replace(wxS("$DATE$"), apBuildDate());
    // The page's pictures come from the archive too; a damaged one must not
    // bring up an error dialog either.
    wxLogNull noBrokenPictureMessage;
    m_imageWindow->GetHtmlAboutWindow()->SetPage(page);
}

void apMainFrame::ResizeFrame()
{
    PositionToolBar();
    wxSizeEvent event(GetSize(), GetId());
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

void apMainFrame::OnCloseWindow(wxCloseEvent&)
{
    // Typed work is never dropped unasked, closing included.
    m_imageWindow->OfferToSaveXPM();
    Show(false);

    {
        std::unique_ptr<wxFileConfig> config = tvOpenConfig();
        m_imageWindow->SaveConfig(*config);
    }

    tvSettings& settings = wxGetApp().GetSettings();
    // The selected folder, or the folder of the selected file.
    const wxFileBrowserWindow* browser = m_imageWindow->GetBrowserWindow();
    const wxString file = browser->GetSelection();
    settings.m_documentDir = file.empty() ? browser->GetDirSelection() : wxPathOnly(file);

    if (IsMaximized())
        settings.m_frameStatus = tvFRAME_MAXIMIZED;
    else if (IsIconized())
        settings.m_frameStatus = tvFRAME_ICONIZED;
    else
        settings.m_frameStatus = tvFRAME_NORMAL;

    wxGetApp().ClearHelpController();

    // Only the normal-state rectangle is worth restoring.
    if (!IsMaximized() && !IsIconized())
        settings.m_frameRect = GetRect();

    Destroy();
}

void apMainFrame::OnAbout(wxCommandEvent&)
{
    const wxString appName = wxGetApp().GetSettings().GetAppName();
    const wxString message = appName + tvVersionString() + wxS(" Copyright (c) 2020-2026 Quendrith Software\n") +
                             wxS("An image conversion application");
    wxMessageBox(message, wxS("About ") + appName, wxOK | wxICON_INFORMATION, this);
}

void apMainFrame::OnExit(wxCommandEvent&)
{
    Close(false);
}

void apMainFrame::OnCopyImage(wxCommandEvent&)
{
    if (!m_imageWindow->CanConvertSelection())
        return;
    if (!m_imageWindow->UseOriginalSize())
        m_imageWindow->GetControlPanel()->TransferDataFromWindow();
    m_imageWindow->Copy(m_imageWindow->GetImageSelection(), m_imageWindow->GetDesiredSize());
}

void apMainFrame::OnSaveImage(wxCommandEvent&)
{
    m_imageWindow->SaveXPM();
}

void apMainFrame::OnSettings(wxCommandEvent&)
{
    wxGetApp().GetSettings().ShowSettingsDialog(wxString());
}

void apMainFrame::OnShowToolbar(wxCommandEvent&)
{
    tvSettings& settings = wxGetApp().GetSettings();
    settings.m_showToolBar = !settings.m_showToolBar;
    GetToolBar()->Show(settings.m_showToolBar);
    ResizeFrame();
}

void apMainFrame::OnEditImage(wxCommandEvent&)
{
    if (!m_imageWindow->CanConvertSelection())
        return;
    const wxString path = m_imageWindow->GetImageSelection();
    if (!path.empty() && wxFileExists(path))
        apInvokeAppForFile(path);
}

void apMainFrame::OnContextHelp(wxCommandEvent&)
{
    wxContextHelp contextHelp(this, true);
}

void apMainFrame::OnHelpContents(wxCommandEvent&)
{
    if (wxHtmlHelpController* help = wxGetApp().GetHelpController())
        help->DisplayContents();
}

void apMainFrame::OnUpdateEditImage(wxUpdateUIEvent& event)
{
    if (m_imageWindow)
        event.Enable(m_imageWindow->CanConvertSelection());
}

void apMainFrame::OnConvertFolder(wxCommandEvent&)
{
    if (m_imageWindow)
        m_imageWindow->ConvertFolder();
}

void apMainFrame::OnUpdateConvertFolder(wxUpdateUIEvent& event)
{
    if (m_imageWindow)
        event.Enable(!m_imageWindow->IsConvertingFolder() &&
                     !m_imageWindow->GetBrowserWindow()->GetDirSelection().empty());
}

void apMainFrame::OnUpdateCopyImage(wxUpdateUIEvent& event)
{
    if (m_imageWindow)
        event.Enable(m_imageWindow->CanConvertSelection());
}

void apMainFrame::OnUpdateSaveImage(wxUpdateUIEvent& event)
{
    if (m_imageWindow)
        event.Enable(m_imageWindow->GetImageModified());
}

void apMainFrame::OnUpdateHelpContents(wxUpdateUIEvent& event)
{
    // Without the help book the help window would open empty.
    wxHtmlHelpController* help = wxGetApp().GetHelpController();
    event.Enable(help && !help->GetHelpData()->GetBookRecArray().IsEmpty());
}

wxString apFormatBuildDate(const char* compilerDate)
{
    // __DATE__ pads a one-digit day with a blank.
    wxString date;
    wxStringTokenizer words(wxString::FromAscii(compilerDate), wxS(" "));
    while (words.HasMoreTokens())
    {
        if (!date.empty())
            date += wxS(" ");
        date += words.GetNextToken();
    }
    return date;
}

wxString apBuildDate()
{
    return apFormatBuildDate(__DATE__);
}
