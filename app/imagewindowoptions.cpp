#include "app/imagewindow.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "app/appconfig.h"
#include "app/messagebox.h"
#include "app/stringhelpers.h"
#include "engine/aspectratio.h"
#include "engine/batchplan.h"
#include "engine/convertfile.h"
#include "engine/imagereader.h"
#include "engine/imagetype.h"
#include "filebrowser/browseimage.h"
#include "filebrowser/browser.h"

namespace {

const int kMaxStoredFolders = 20;
const wxString kRecentFolderKey = wxS("ImageBrowser/RecentFolders%d");

wxString AskForFolder(wxWindow* parent, const wxString& message, const wxString& initialFolder)
{
    wxDirDialog dialog(parent, message, initialFolder, wxDD_DEFAULT_STYLE);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

tvFolderPrompt& FolderPrompt()
{
    static tvFolderPrompt prompt = AskForFolder;
    return prompt;
}

} // namespace

void tvImageWindow::SetFolderPrompt(const tvFolderPrompt& prompt)
{
    FolderPrompt() = prompt ? prompt : tvFolderPrompt(AskForFolder);
}

void tvImageWindow::OnChangeImageType(wxCommandEvent& event)
{
    m_imageType = event.GetString();
}

void tvImageWindow::OnUseOriginalSize(wxCommandEvent&)
{
    m_useOriginalSize = static_cast<wxCheckBox*>(FindWindow(ID_USE_ORIGINAL_SIZE))->GetValue();
    if (!m_useOriginalSize)
        return;
    m_newWidth = m_originalWidth;
    m_newHeight = m_originalHeight;
    m_controlPanel->TransferDataToWindow();
}

void tvImageWindow::OnKeepAspectRatio(wxCommandEvent&)
{
    m_keepAspectRatio = static_cast<wxCheckBox*>(FindWindow(ID_KEEP_ASPECT_RATIO))->GetValue();
    FollowAspectRatio(ID_NEW_WIDTH);
}

void tvImageWindow::OnNewSizeText(wxCommandEvent& event)
{
    FollowAspectRatio(event.GetId());
}

void tvImageWindow::FollowAspectRatio(int typedId)
{
    if (!m_keepAspectRatio || m_useOriginalSize || !m_controlPanel)
        return;
    const bool widthTyped = typedId == ID_NEW_WIDTH;
    wxTextCtrl* typed = dynamic_cast<wxTextCtrl*>(m_controlPanel->FindWindow(typedId));
    wxTextCtrl* other =
        dynamic_cast<wxTextCtrl*>(m_controlPanel->FindWindow(widthTyped ? ID_NEW_HEIGHT : ID_NEW_WIDTH));
    long side = 0;
    if (m_originalWidth < 1 || m_originalHeight < 1 || !typed || !other || !typed->GetValue().ToLong(&side) ||
        side < 1 || side > INT_MAX)
        return;
    const std::uint64_t follower = widthTyped ? tvProportionalSide(side, m_originalWidth, m_originalHeight)
                                              : tvProportionalSide(side, m_originalHeight, m_originalWidth);
    // Changing the value sends no text event, so the typed side stays as
    // typed. A side beyond an int is refused on Convert, as too large.
    other->ChangeValue(wxString::Format(wxS("%d"), static_cast<int>(std::min<std::uint64_t>(follower, INT_MAX))));
}

void tvImageWindow::OnUseSourceFolder(wxCommandEvent&)
{
    m_useSourceFolder = static_cast<wxCheckBox*>(FindWindow(ID_USE_SOURCE_FOLDER))->GetValue();
    if (!m_useSourceFolder)
        return;
    m_destinationFolder = m_browserWindow->GetSelection();
    if (!m_destinationFolder.empty() && wxFileExists(m_destinationFolder))
        m_destinationFolder = wxPathOnly(m_destinationFolder);
    m_controlPanel->TransferDataToWindow();
}

void tvImageWindow::OnBrowseDestinationFolder(wxCommandEvent&)
{
    const wxString folder = FolderPrompt()(this, _("Choose a destination folder."), m_destinationFolder);
    if (folder.empty())
        return;
    static_cast<wxTextCtrl*>(FindWindow(ID_DESTINATION_FOLDER))->SetValue(folder);
    m_destinationFolder = folder;
    AddFolderToHistory(folder, true);
}

void tvImageWindow::OnFolderHistory(wxCommandEvent& event)
{
    if (m_busy || event.GetString().empty())
        return;
    m_browserWindow->SetDirSelection(event.GetString());
}

void tvImageWindow::OnBrowserSelChanged(wxFileBrowserEvent& event)
{
    if (!m_browserWindow || m_busy)
        return;
    const wxString path = event.GetPath();
    // Typed work is never dropped unasked.
    if (path != m_xpmFilename)
        OfferToSaveXPM();
    m_busy = true;

    m_notifiedPath = path;
    const wxFileBrowserCacheItemImage* image =
        event.IsDir() || path.empty() ? nullptr
                                      : dynamic_cast<const wxFileBrowserCacheItemImage*>(event.GetCacheItem());

    if (!image)
    {
        m_originalWidth = m_originalHeight = 0;
        if (m_useOriginalSize)
            m_newWidth = m_newHeight = 0;
        if (m_useSourceFolder)
            m_destinationFolder.clear();
        m_selectionIsImage = false;
        FinishEditingXPM();
    }
    else
    {
        m_originalWidth = image->GetOriginalSize().x;
        m_originalHeight = image->GetOriginalSize().y;
        if (m_useOriginalSize)
        {
            m_newWidth = m_originalWidth;
            m_newHeight = m_originalHeight;
        }
        if (m_useSourceFolder)
            m_destinationFolder = wxPathOnly(path);

        const int type = tvDetectImageType(path);
        m_selectionIsImage = type != -1;
        if (type == wxBITMAP_TYPE_XPM)
            StartEditingXPM(path);
        else
            FinishEditingXPM();

        AddFolderToHistory(wxPathOnly(path), true);
        wxComboBox* history = static_cast<wxComboBox*>(FindWindow(ID_FOLDER_HISTORY));
        if (history->FindString(m_destinationFolder) != wxNOT_FOUND)
            history->SetStringSelection(m_destinationFolder);
    }

    m_controlPanel->TransferDataToWindow();
    m_busy = false;
}

void tvImageWindow::AddFolderToHistory(const wxString& path, bool isFolder)
{
    const wxString folder = isFolder ? path : wxPathOnly(path);
    if (m_folderHistory.Index(folder, true) != wxNOT_FOUND)
        return;
    m_folderHistory.Insert(folder, 0);
    ShowFolderHistory();
}

void tvImageWindow::ShowFolderHistory()
{
    wxComboBox* history = static_cast<wxComboBox*>(FindWindow(ID_FOLDER_HISTORY));
    if (!history)
        return;
    // In one call: appending one by one counts the items each time.
    history->Set(m_folderHistory);
}

void tvImageWindow::OnUpdateNewSize(wxUpdateUIEvent& event)
{
    if (m_browserWindow)
        event.Enable(!m_useOriginalSize && m_originalWidth != 0 && m_originalHeight != 0);
}

void tvImageWindow::OnUpdateDestinationFolder(wxUpdateUIEvent& event)
{
    if (m_browserWindow)
        event.Enable(!m_useSourceFolder && !m_browserWindow->GetSelection().empty());
}

void tvImageWindow::OnUpdateConvert(wxUpdateUIEvent& event)
{
    // While converting, the button cancels.
    if (m_browserWindow)
        event.Enable(IsConverting() || CanConvertSelection());
}

void tvImageWindow::OnUpdateOldSize(wxUpdateUIEvent& event)
{
    if (m_browserWindow)
        event.Enable(CanConvertSelection());
}

std::vector<tvConfigField> tvImageWindow::StoredOptions()
{
    return {
        {"ImageBrowser/NewWidth", &m_newWidth},
        {"ImageBrowser/NewHeight", &m_newHeight},
        {"ImageBrowser/UseOriginalSize", &m_useOriginalSize},
        {"ImageBrowser/UseSourceFolder", &m_useSourceFolder},
        {"ImageBrowser/OutputFileFormat", &m_imageType},
        {"ImageBrowser/SashPosition", &m_sashPosition},
        {"ImageBrowser/KeepAspectRatio", &m_keepAspectRatio},
    };
}

bool tvImageWindow::LoadConfig(wxFileConfig& config)
{
    tvConfigRead(config, StoredOptions());

    // Only what is saved again is read: a file with thousands of entries
    // must not fill the combo box with them.
    m_folderHistory.Clear();
    wxString folder;
    for (int number = 1;
         number <= kMaxStoredFolders && tvConfigRead(config, wxString::Format(kRecentFolderKey, number), &folder);
         ++number)
        m_folderHistory.Add(folder);
    ShowFolderHistory();
    return true;
}

bool tvImageWindow::SaveConfig(wxFileConfig& config)
{
    m_sashPosition = m_browserWindow->GetSashPosition();

    tvConfigWrite(config, StoredOptions());

    const size_t stored = std::min(m_folderHistory.size(), static_cast<size_t>(kMaxStoredFolders));
    for (size_t index = 0; index < stored; ++index)
        config.Write(wxString::Format(kRecentFolderKey, static_cast<int>(index) + 1), m_folderHistory[index]);
    return true;
}

bool tvImageWindow::IsConvertibleSize(const wxSize& size)
{
    return SizeProblem(size).empty();
}

wxString tvImageWindow::SizeProblem(const wxSize& size)
{
    if (size.x < 1 || size.y < 1)
        return _("Please enter a new width and height of at least one pixel.");
    // No image of more pixels is loaded either.
    if (static_cast<std::uint64_t>(size.x) * static_cast<std::uint64_t>(size.y) > tvMAX_IMAGE_PIXELS)
        return wxString::Format(_("Please enter a new size of at most %s pixels (width times height)."),
                                apGroupedDigits(tvMAX_IMAGE_PIXELS));
    return wxString();
}

bool tvImageWindow::CheckSize(const wxSize& size)
{
    const wxString problem = SizeProblem(size);
    if (!problem.empty())
        apShowMessage(problem, nullptr);
    return problem.empty();
}

bool tvImageWindow::GetFolderConversion(const wxString& folder, tvBatchRequest& request, tvConversionSettings& settings)
{
    if (!m_useOriginalSize)
    {
        m_controlPanel->TransferDataFromWindow();
        if (!CheckSize(GetDesiredSize()))
            return false;
    }
    if (!m_useSourceFolder && m_destinationFolder.empty())
    {
        apShowMessage(_("Please choose a destination folder."), this);
        return false;
    }
    request.inputs = {folder};
    request.typeName = m_imageType;
    request.outputFolder = m_useSourceFolder ? wxString() : m_destinationFolder;
    settings.typeName = m_imageType;
    // With the aspect ratio kept, the width is typed and each picture's
    // height follows its own proportions.
    if (m_useOriginalSize)
        settings.size = tvSizeRequest();
    else if (m_keepAspectRatio)
        settings.size = tvSizeRequest{tvSizeRequest::Kind::Width, GetDesiredSize()};
    else
        settings.size = tvSizeRequest{tvSizeRequest::Kind::Exact, GetDesiredSize()};
    return true;
}
