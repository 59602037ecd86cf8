// A window holding nothing but a file browser with the image plug-in, for
// trying the component by hand:
//   filebrowser_demo [folder-or-file]
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/statusbr.h>

#include "filebrowser/browser.h"
#include "filebrowser/browseimage.h"

namespace {

// Top-level window whose whole client area is the browser; the status bar reports the current
// selection.
class DemoFrame : public wxFrame
{
public:
    explicit DemoFrame(const wxString& start)
        : wxFrame(nullptr, wxID_ANY, wxS("File browser"), wxDefaultPosition, wxSize(700, 450))
    {
        CreateStatusBar();
        m_browser = new wxFileBrowserWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            wxCLIP_CHILDREN | wxSP_3DSASH | wxSP_LIVE_UPDATE,
                                            wxFILE_BROWSER_DEFAULT_STYLE, wxS("*.*"), 0);
        // The image plug-in is added before any selection is made.
        m_browser->AddBrowserPlugin(new wxFileBrowserPluginImage);
        Bind(wxEVT_COMMAND_FILE_BROWSER_SELECTION_CHANGED, &DemoFrame::OnSelectionChanged, this);
        // Without a command-line argument no selection is set.
        if (!start.empty())
            m_browser->SetSelection(start);
    }

private:
    void OnSelectionChanged(wxFileBrowserEvent& event)
    {
        // wxDynamicCast gives null when the item is not an image cache item, and then only the
        // path is shown; for an image the status reads, e.g., "/pics/a.png: 640 x 480".
        const auto* image = wxDynamicCast(event.GetCacheItem(), wxFileBrowserCacheItemImage);
        if (image)
            SetStatusText(wxString::Format(wxS("%s: %d x %d"), event.GetPath(), image->GetOriginalSize().x,
                                           image->GetOriginalSize().y));
        else
            SetStatusText(event.GetPath());
    }

    wxFileBrowserWindow* m_browser;
};

class DemoApp : public wxApp
{
public:
    bool OnInit() override
    {
        // Registers every image handler the toolkit has before the browser is created.
        wxInitAllImageHandlers();
        // argv[1] is the optional folder or file to select first.
        DemoFrame* frame = new DemoFrame(argc > 1 ? argv[1] : wxString());
        frame->Show();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(DemoApp);
