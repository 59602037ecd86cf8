#ifndef TAVOLUX_TAVOLUX_H
#define TAVOLUX_TAVOLUX_H

#include <wx/app.h>
#include <wx/filehistory.h>

#include "appsettings.h"

class WXDLLIMPEXP_FWD_BASE wxFileSystem;
class WXDLLIMPEXP_FWD_HTML wxHtmlHelpController;

// The application object: sets up the toolkit, finds the resources folder,
// owns the settings, the recent-files history and the help controller,
// creates the main frame and writes settings and history back at exit.
class tvApp : public wxApp
{
public:
    tvApp();
    ~tvApp() override;

    bool OnInit() override;
    int OnExit() override;

    tvSettings& GetSettings() { return m_settings; }
    // The resources folder; ends in "/../Resources" once start-up set it.
    wxString GetAppDir() const { return m_appDir; }
    // Start-up sets it from the program's location; tests set it directly.
    void SetAppDir(const wxString& appDir) { m_appDir = appDir; }
    // The name placed in the resources folder; nothing is normalised.
    wxString GetFullAppPath(const wxString& name) const;
    wxHtmlHelpController* GetHelpController() { return m_helpController; }
    void ClearHelpController();
    wxFileHistory* GetFileHistory() { return &m_fileHistory; }
    // Whether the display has more than 15 bits per pixel.
    bool GetHiColour() const;

    virtual bool UsingTooltips();
    virtual bool LoadConfig();
    virtual bool SaveConfig();

private:
    void LoadFileHistory();
    void SaveFileHistory();

    wxString m_appDir;
    wxFileHistory m_fileHistory;
    tvSettings m_settings;
    wxHtmlHelpController* m_helpController;
    wxFileSystem* m_fileSystem;

    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(tvApp);

#endif
