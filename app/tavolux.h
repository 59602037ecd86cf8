#ifndef TAVOLUX_TAVOLUX_H
#define TAVOLUX_TAVOLUX_H

#include <wx/app.h>
#include <wx/filehistory.h>
#include <wx/gdicmn.h>

#include "app/appsettings.h"

class WXDLLIMPEXP_FWD_BASE wxFileSystem;
class WXDLLIMPEXP_FWD_CORE wxBitmap;
class WXDLLIMPEXP_FWD_CORE wxImage;
class WXDLLIMPEXP_FWD_HTML wxHtmlHelpController;

// The application object: sets up the toolkit, finds the resources folder,
// owns the settings, the recent-files history and the help controller,
// creates the main frame and writes settings and history back at exit.
class tvApp : public wxApp
{
public:
    tvApp();
    ~tvApp() override;

    // Starts the toolkit, then takes the C library's character type from the
    // environment (see the definition for why only that).
    bool Initialize(int& count, wxChar** arguments) override;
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

    // "tavolux.bin" in the resources folder: a ZIP archive of resources.
    virtual wxString GetAppResourcesFilename() const;
    virtual bool UsingTooltips();
    // Resources come from the archive, else from a loose file of the same
    // name in the resources folder; failure shows in the result only. The
    // int is the wxBitmapType to read; the bool also puts what was loaded
    // into the in-memory file system ("memory:" + name). Picture loaders
    // return whether the target is valid at the end, so one that was valid
    // stays so when nothing is found.
    virtual bool LoadBitmapResource(wxBitmap& bitmap, const wxString& name, int bitmapType = wxBITMAP_TYPE_ANY,
                                    bool addToMemoryFS = false);
    virtual bool LoadImageResource(wxImage& image, const wxString& name, int bitmapType = wxBITMAP_TYPE_ANY,
                                   bool addToMemoryFS = false);
    // One character per byte (Latin-1), up to the first NUL. On failure
    // text is left as it was.
    virtual bool LoadTextResource(wxString& text, const wxString& name, bool addToMemoryFS = false);
    // Copies an archive member's bytes to a file; no loose-file fallback,
    // and no file is created when the member is missing.
    virtual bool CopyTextResourceToFile(const wxString& name, const wxString& filename);
    // There is no store of compiled-in texts: always false.
    bool GetMemoryTextResource(const wxString& name, wxString& text);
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
