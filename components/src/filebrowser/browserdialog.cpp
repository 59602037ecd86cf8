#include "filebrowser/browserdialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "filebrowser/browserplugin.h"
#include "uiutils/hidpi.h"

wxIMPLEMENT_CLASS(wxFileBrowserDialog, wxDialog);

wxBEGIN_EVENT_TABLE(wxFileBrowserDialog, wxDialog)
    EVT_BUTTON(wxID_OK, wxFileBrowserDialog::OnOK)
    EVT_SIZE(wxFileBrowserDialog::OnSize)
    EVT_ACTIVATE(wxFileBrowserDialog::OnActivate)
    EVT_IDLE(wxFileBrowserDialog::OnIdle)
wxEND_EVENT_TABLE()

void wxFileBrowserDialog::Init()
{
    m_browserWindow = nullptr;
    m_browserSize = HiDPI::Scale(wxSize(450, 250));
    m_pendingActivate = false;
}

bool wxFileBrowserDialog::Create(wxWindow* parent, const wxString& title, const wxString& message, const wxPoint& pos,
                                 const wxSize& size, long style, long browserStyle, const wxString& filter,
                                 int filterIndex, wxFileBrowserCacheBase* cache, wxFileBrowserWindowFactory* factory)
{
    if (!wxDialog::Create(parent, wxID_FILEBROWSER_DIALOG, title, pos, size, style, wxS("dialog")))
        return false;

    wxStaticText* messageText = nullptr;
    if (!message.empty())
        messageText = new wxStaticText(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));

    m_browserWindow = CreateBrowserWindow(this, wxID_FILEBROWSER_WINDOW, wxDefaultPosition, m_browserSize,
                                          wxCLIP_CHILDREN | wxBORDER_NONE | wxSP_3DSASH | wxSP_LIVE_UPDATE,
                                          browserStyle, filter, filterIndex, cache, factory, wxS("fileBrowserWindow"));
    if (!m_browserWindow)
        return false;

    wxBoxSizer* dialogSizer = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* buttonSizer = new wxBoxSizer(wxHORIZONTAL);

    const int buttonBorder = HiDPI::Scale(8);
    wxButton* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    cancel->SetHelpText(_("Cancels the dialog."));
    wxButton* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetHelpText(_("Confirms the current selection."));
    buttonSizer->Add(cancel, 0, wxALL, buttonBorder);
    buttonSizer->Add(ok, 0, wxALL, buttonBorder);

    OnAddCustomButtons(buttonSizer);

    const int border = HiDPI::Scale(8);
    const int lineBorder = HiDPI::Scale(10);
    auto addLine = [&] {
        dialogSizer->Add(
            new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL, wxS("staticLine")), 0,
            wxEXPAND | wxLEFT | wxRIGHT, lineBorder);
    };
    if (messageText)
    {
        dialogSizer->Add(messageText, 0, wxEXPAND | wxALL, border);
        addLine();
    }
    dialogSizer->Add(m_browserWindow, 1, wxEXPAND | wxALL, border);
    addLine();
    dialogSizer->Add(buttonSizer, 0, wxALIGN_CENTRE);

    ok->SetDefault();

    SetAutoLayout(true);
    SetSizer(dialogSizer);
    dialogSizer->Fit(this);
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    Layout();
    return true;
}

wxFileBrowserWindow* wxFileBrowserDialog::CreateBrowserWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                              const wxSize& size, long style, long browserStyle,
                                                              const wxString& filter, int filterIndex,
                                                              wxFileBrowserCacheBase* cache,
                                                              wxFileBrowserWindowFactory* factory, const wxString& name)
{
    return new wxFileBrowserWindow(parent, id, pos, size, style, browserStyle, filter, filterIndex, cache, factory,
                                   name);
}

void wxFileBrowserDialog::OnAddCustomButtons(wxBoxSizer*) {}

int wxFileBrowserDialog::ShowModal()
{
    m_pendingActivate = true;
    const int result = wxDialog::ShowModal();
    m_pendingActivate = false;
    return result;
}

wxString wxFileBrowserDialog::GetSelection() const
{
    return m_browserWindow ? m_browserWindow->GetSelection() : wxString();
}

void wxFileBrowserDialog::SetSelection(const wxString& path)
{
    if (m_browserWindow)
        m_browserWindow->SetSelection(path);
}

void wxFileBrowserDialog::SetDirSelection(const wxString& path)
{
    if (m_browserWindow)
        m_browserWindow->SetDirSelection(path);
}

void wxFileBrowserDialog::SetBrowserSize(const wxSize& size)
{
    m_browserSize = size;
    if (!m_browserWindow || !GetSizer())
        return;

    GetSizer()->SetItemMinSize(m_browserWindow, size);
    GetSizer()->Fit(this);
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
}

void wxFileBrowserDialog::AddProperty(const wxString& name)
{
    m_browserWindow->AddProperty(name);
}

void wxFileBrowserDialog::SetProperty(const wxString& name, const wxVariant& value)
{
    m_browserWindow->SetProperty(name, value);
}

wxVariant wxFileBrowserDialog::GetProperty(const wxString& name) const
{
    return m_browserWindow->GetProperty(name);
}

bool wxFileBrowserDialog::HasProperty(const wxString& name) const
{
    return m_browserWindow->HasProperty(name);
}

wxVariant* wxFileBrowserDialog::FindProperty(const wxString& name) const
{
    return m_browserWindow->FindProperty(name);
}

void wxFileBrowserDialog::ClearProperties()
{
    m_browserWindow->ClearProperties();
}

void wxFileBrowserDialog::OnOK(wxCommandEvent&)
{
    if (GetSelection().empty())
    {
        wxMessageBox(wxS("Please select a file."), wxS("File Browser"), wxOK | wxICON_EXCLAMATION);
        return;
    }
    EndModal(wxID_OK);
}

void wxFileBrowserDialog::OnSize(wxSizeEvent& event)
{
    wxTopLevelWindowBase::OnSize(event);
}

bool wxFileBrowserDialog::ActivateSelectedPlugin()
{
    if (!m_browserWindow)
        return false;
    const wxString selection = m_browserWindow->GetSelection();
    if (selection.empty())
        return false;
    if (wxFileBrowserPlugin* plugin = m_browserWindow->FindPlugin(selection))
        plugin->OnActivate(m_browserWindow, selection);
    return true;
}

void wxFileBrowserDialog::OnActivate(wxActivateEvent& event)
{
    if (event.GetActive())
        ActivateSelectedPlugin();
    event.Skip();
}

void wxFileBrowserDialog::OnIdle(wxIdleEvent& event)
{
    // Retried at every idle time until a file is selected.
    if (m_pendingActivate && ActivateSelectedPlugin())
        m_pendingActivate = false;
    event.Skip();
}
