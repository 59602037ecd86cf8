#ifndef TAVOLUX_BROWSERDIALOG_H
#define TAVOLUX_BROWSERDIALOG_H

#include <wx/dialog.h>

#include "filebrowser/browser.h"

class WXDLLIMPEXP_FWD_CORE wxBoxSizer;

// A modal dialog for choosing one file with a file browser: an optional
// message, the browser, and Cancel and OK (plus buttons a derived dialog
// adds). OK is accepted only while a file is selected.
class wxFileBrowserDialog : public wxDialog
{
public:
    wxFileBrowserDialog() { Init(); }

    void Init();
    bool Create(wxWindow* parent, const wxString& title, const wxString& message = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, long browserStyle = wxFILE_BROWSER_DEFAULT_STYLE,
                const wxString& filter = wxS("*.*"), int filterIndex = 0, wxFileBrowserCacheBase* cache = nullptr,
                wxFileBrowserWindowFactory* factory = nullptr);

    virtual wxFileBrowserWindow* CreateBrowserWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                     const wxSize& size, long style, long browserStyle,
                                                     const wxString& filter, int filterIndex,
                                                     wxFileBrowserCacheBase* cache, wxFileBrowserWindowFactory* factory,
                                                     const wxString& name);
    // Adds a derived dialog's own buttons to the button row, after OK.
    virtual void OnAddCustomButtons(wxBoxSizer* buttonSizer);

    int ShowModal() override;

    wxFileBrowserWindow* GetFileBrowserWindow() const { return m_browserWindow; }
    wxString GetSelection() const;
    void SetSelection(const wxString& path);
    void SetDirSelection(const wxString& path);
    // The browser's size when created, and its minimum size afterwards.
    void SetBrowserSize(const wxSize& size);
    wxSize GetBrowserSize() const { return m_browserSize; }

    void AddProperty(const wxString& name);
    void SetProperty(const wxString& name, const wxVariant& value);
    wxVariant GetProperty(const wxString& name) const;
    bool HasProperty(const wxString& name) const;
    wxVariant* FindProperty(const wxString& name) const;
    void ClearProperties();

private:
    void OnOK(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnIdle(wxIdleEvent& event);
    // Tells the plug-in of the selected file that the dialog is active.
    bool ActivateSelectedPlugin();

    wxFileBrowserWindow* m_browserWindow;
    wxSize m_browserSize;
    bool m_pendingActivate;

    wxDECLARE_CLASS(wxFileBrowserDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif
