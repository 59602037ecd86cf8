#ifndef TAVOLUX_MAINFRAME_H
#define TAVOLUX_MAINFRAME_H

#include <wx/frame.h>

class WXDLLIMPEXP_FWD_CORE wxMenuBar;
class WXDLLIMPEXP_FWD_CORE wxToolBar;
class tvImageWindow;

// Command ids of the main frame's own commands.
enum
{
    ID_SETTINGS = 1020,
    ID_SHOW_TOOLBAR = 1021,
    ID_EDIT_IMAGE = 1022,
    ID_CONVERT_FOLDER = 1023,
    ID_HELP_ABOUT = 1041
};

// The program's only top-level window: menus, toolbar, status bar, and the
// workspace in its client area. Stores its state and geometry when closed.
class apMainFrame : public wxFrame
{
public:
    apMainFrame(wxFrame* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                long style);
    ~apMainFrame() override;

    bool Show(bool show = true) override;

    wxMenuBar* CreateMenuBar();
    void InitToolBar(wxToolBar* toolBar);
    // Creates the workspace and moves its browser to the remembered folder,
    // else to the user's pictures.
    bool CreateWindows(wxWindow* parent);
    // Sizes the frame to show the workspace whole, within the display.
    void FitFirstView();
    // Fills the workspace's About page from "splash.htm", with "$VERSION$"
    // and "$DATE$" replaced; leaves it empty when there is no such page.
    void LoadSplashHtml();
    // Re-lays out the client area after the toolbar was shown or hidden.
    void ResizeFrame();

    tvImageWindow* GetImageBrowserWindow() const { return m_imageWindow; }

private:
    void OnCloseWindow(wxCloseEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnCopyImage(wxCommandEvent& event);
    void OnSaveImage(wxCommandEvent& event);
    void OnSettings(wxCommandEvent& event);
    void OnShowToolbar(wxCommandEvent& event);
    void OnEditImage(wxCommandEvent& event);
    void OnConvertFolder(wxCommandEvent& event);
    void OnContextHelp(wxCommandEvent& event);
    void OnHelpContents(wxCommandEvent& event);
    void OnUpdateEditImage(wxUpdateUIEvent& event);
    void OnUpdateConvertFolder(wxUpdateUIEvent& event);
    void OnUpdateCopyImage(wxUpdateUIEvent& event);
    void OnUpdateSaveImage(wxUpdateUIEvent& event);
    void OnUpdateHelpContents(wxUpdateUIEvent& event);

    tvImageWindow* m_imageWindow;
    wxMenu* m_fileMenu;

    wxDECLARE_CLASS(apMainFrame);
    wxDECLARE_EVENT_TABLE();
};

// A date in the compiler's __DATE__ form ("Dec  1 2020") with single
// blanks: "Dec 1 2020".
wxString apFormatBuildDate(const char* compilerDate);
// The date the program was built, in that form.
wxString apBuildDate();

#endif
