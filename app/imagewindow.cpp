#include "app/imagewindow.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "app/appconfig.h"
#include "app/conversionjob.h"
#include "app/imagetypes.h"
#include "app/messagebox.h"
#include "app/texteditor.h"
#include "app/xpmtext.h"
#include "engine/aspectratio.h"
#include "engine/folderconversion.h"
#include "engine/imageconvert.h"
#include "engine/imagereader.h"
#include "engine/imagetype.h"
#include "engine/safefile.h"
#include "filebrowser/browseimage.h"
#include "filebrowser/browser.h"
#include "filebrowser/browserfactory.h"
#include "filebrowser/previewwindow.h"

#include "bitmaps/folder1.xpm"
#include "bitmaps/info.xpm"
#include "bitmaps/textedit.xpm"

wxIMPLEMENT_CLASS(tvImageWindow, wxPanel);

wxBEGIN_EVENT_TABLE(tvImageWindow, wxPanel)
    EVT_CHOICE(ID_IMAGE_TYPE_CHOICE, tvImageWindow::OnChangeImageType)
    EVT_CHECKBOX(ID_USE_ORIGINAL_SIZE, tvImageWindow::OnUseOriginalSize)
    EVT_CHECKBOX(ID_KEEP_ASPECT_RATIO, tvImageWindow::OnKeepAspectRatio)
    EVT_TEXT(ID_NEW_WIDTH, tvImageWindow::OnNewSizeText)
    EVT_TEXT(ID_NEW_HEIGHT, tvImageWindow::OnNewSizeText)
    EVT_BUTTON(ID_BROWSE_DESTINATION, tvImageWindow::OnBrowseDestinationFolder)
    EVT_CHECKBOX(ID_USE_SOURCE_FOLDER, tvImageWindow::OnUseSourceFolder)
    EVT_BUTTON(ID_CONVERT, tvImageWindow::OnConvert)
    EVT_COMBOBOX(ID_FOLDER_HISTORY, tvImageWindow::OnFolderHistory)
    EVT_UPDATE_UI(ID_NEW_WIDTH, tvImageWindow::OnUpdateNewSize)
    EVT_UPDATE_UI(ID_NEW_HEIGHT, tvImageWindow::OnUpdateNewSize)
    EVT_UPDATE_UI(ID_KEEP_ASPECT_RATIO, tvImageWindow::OnUpdateNewSize)
    EVT_UPDATE_UI(ID_DESTINATION_FOLDER, tvImageWindow::OnUpdateDestinationFolder)
    EVT_UPDATE_UI(ID_BROWSE_DESTINATION, tvImageWindow::OnUpdateDestinationFolder)
    EVT_UPDATE_UI(ID_CONVERT, tvImageWindow::OnUpdateConvert)
    EVT_UPDATE_UI(ID_ORIGINAL_WIDTH, tvImageWindow::OnUpdateOldSize)
    EVT_UPDATE_UI(ID_ORIGINAL_HEIGHT, tvImageWindow::OnUpdateOldSize)
    EVT_FILE_BROWSER_SELECTION_CHANGED(wxID_ANY, tvImageWindow::OnBrowserSelChanged)
wxEND_EVENT_TABLE()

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

// Replaces the file's text through a temporary file beside it, so a failed
// write leaves the old file whole.
bool SaveTextSafely(const wxString& text, const wxString& path)
{
    wxLogNull quiet;
    tvSafeFileWriter file(path);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return file.IsOk() && file.File().Write(utf8.data(), utf8.length()) == utf8.length() && file.Commit();
}

// The toolkit asserts on alignment flags that a box sizer ignores anyway:
// any alignment beside wxEXPAND, and alignment along the sizer's own
// direction (centring both ways is allowed). Dropping them changes no layout.
int BoxFlags(const wxBoxSizer* sizer, int flags)
{
    const int horizontal = wxALIGN_CENTRE_HORIZONTAL | wxALIGN_RIGHT;
    const int vertical = wxALIGN_CENTRE_VERTICAL | wxALIGN_BOTTOM;
    if (flags & wxEXPAND)
        return flags & ~(horizontal | vertical);
    if ((flags & wxALIGN_CENTRE) == wxALIGN_CENTRE)
        return flags;
    return flags & ~(sizer->GetOrientation() == wxVERTICAL ? vertical : horizontal);
}

// Adds to a box sizer with the flags it can honour.
template <typename Item>
void AddTo(wxBoxSizer* sizer, Item item, int proportion, int flags, int border)
{
    sizer->Add(item, proportion, BoxFlags(sizer, flags), border);
}

// 134217728 as "134,217,728": long numbers in messages are read in groups.
wxString GroupedDigits(std::uint64_t number)
{
    wxString digits = wxString::Format(wxS("%llu"), static_cast<unsigned long long>(number));
    for (int at = static_cast<int>(digits.length()) - 3; at > 0; at -= 3)
        digits.insert(at, wxS(","));
    return digits;
}

const wxString kCouldNotLoad = wxS("Sorry, could not load this image file.");
const wxString kCouldNotSave = wxS("Sorry, could not save this file.");

} // namespace

void tvImageWindow::SetFolderPrompt(const tvFolderPrompt& prompt)
{
    FolderPrompt() = prompt ? prompt : tvFolderPrompt(AskForFolder);
}

tvImageWindow::tvImageWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, wxS("panel")),
      m_notebook(nullptr),
      m_htmlAboutWindow(nullptr),
      m_browserWindow(nullptr),
      m_imageList(16, 16, true, 1),
      m_controlPanel(nullptr),
      m_textEditor(nullptr),
      m_imageType(wxS("XPM")),
      m_originalWidth(0),
      m_originalHeight(0),
      m_newWidth(0),
      m_newHeight(0),
      m_useOriginalSize(true),
      m_keepAspectRatio(false),
      m_useSourceFolder(true),
      m_selectionIsImage(false),
      m_imageModified(false),
      m_busy(false),
      m_sashPosition(200),
      m_followTreeSelection(true),
      m_conversionTimer(this),
      m_conversionShowsFile(false)
{
    CreateWindows();
    Bind(wxEVT_TIMER, &tvImageWindow::OnConversionTimer, this, m_conversionTimer.GetId());
}

tvImageWindow::~tvImageWindow()
{
    m_conversionTimer.Stop();
    m_conversion.reset();
}

bool tvImageWindow::CreateWindows()
{
    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxSize(500, 400), 0);
    m_notebook->SetImageList(&m_imageList);
    m_imageList.Add(wxBitmap(textedit_xpm));
    m_imageList.Add(wxBitmap(folder1_xpm));
    m_imageList.Add(wxBitmap(info_xpm));

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    m_htmlAboutWindow = new wxHtmlWindow(m_notebook, ID_HTML_ABOUT, wxDefaultPosition, wxSize(500, 400),
                                         wxSUNKEN_BORDER, wxS("htmlWindow"));

    wxPanel* browserPage = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxSize(500, 400),
                                       wxNO_BORDER | wxTAB_TRAVERSAL, wxS("panel"));
    wxBoxSizer* pageSizer = new wxBoxSizer(wxVERTICAL);

    // The browser selects a first item while it is built; that is no choice
    // of the user's. Every file is listed: pictures are told by their
    // content, and "*.*" would hide names without a dot.
    m_busy = true;
    m_browserWindow = new wxFileBrowserWindow(browserPage, wxID_ANY, wxPoint(0, 0), wxSize(500, 400),
                                              wxSP_3D | wxSP_NO_XP_THEME | wxNO_BORDER, wxFILE_BROWSER_DEFAULT_STYLE,
                                              wxS("*"), 0, nullptr, nullptr, wxS("fileBrowserWindow"));
    m_busy = false;
    m_browserWindow->SetSashPosition(m_sashPosition, true);
    m_browserWindow->AddBrowserPlugin(new wxFileBrowserPluginImage);
    FollowSelectionInTree();

    CreateConversionOptionsPanel(browserPage);

    AddTo(pageSizer, m_browserWindow, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);
    AddTo(pageSizer, m_controlPanel, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);
    browserPage->SetSizer(pageSizer);
    browserPage->SetAutoLayout(true);

    m_textEditor = new tvTextEditorCtrl(this, m_notebook, ID_TEXT_EDITOR, wxEmptyString, wxDefaultPosition,
                                        wxDefaultSize, wxTE_MULTILINE);
    m_textEditor->Enable(false);

    AddTo(sizer, m_notebook, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0);
    SetSizer(sizer);
    SetAutoLayout(true);

    m_notebook->AddPage(browserPage, _("Browser"), true, 1);
    m_notebook->AddPage(m_textEditor, _("Text editor"), false, 0);
    m_notebook->AddPage(m_htmlAboutWindow, _("About"), false, 2);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &tvImageWindow::OnNotebookPageChanged, this);

    SetContextHelp(ID_TEXT_EDITOR, _("Use this window for editing XPM images manually."));
    SetContextHelp(ID_HTML_ABOUT, _("This window gives you help on using the application."));
    return true;
}

wxWindow* tvImageWindow::CreateConversionOptionsPanel(wxWindow* parent)
{
    wxPanel* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER, wxS("panel"));
    m_controlPanel = panel;

    const int centred = wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL;
    const int labelFlags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP;
    auto label = [panel](const wxString& text) {
        return new wxStaticText(panel, wxID_STATIC, wxGetTranslation(text));
    };

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* historyBox =
        new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, _("Folder history")), wxVERTICAL);
    wxComboBox* history = new wxComboBox(panel, ID_FOLDER_HISTORY, wxEmptyString, wxDefaultPosition, wxSize(100, -1), 0,
                                         nullptr, wxCB_READONLY | wxCB_DROPDOWN);
    AddTo(historyBox, history, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    AddTo(top, historyBox, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* columns = new wxBoxSizer(wxHORIZONTAL);
    AddTo(top, columns, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);

    // Left column: type and destination, then the two sizes.
    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    AddTo(columns, left, 1, centred, 5);

    wxStaticBoxSizer* optionsBox =
        new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, _("Conversion options")), wxHORIZONTAL);
    AddTo(left, optionsBox, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* typeColumn = new wxBoxSizer(wxVERTICAL);
    AddTo(optionsBox, typeColumn, 0, centred, 5);
    AddTo(typeColumn, label(wxS("Con&vert to:")), 0, labelFlags, 5);
    wxChoice* typeChoice = new wxChoice(panel, ID_IMAGE_TYPE_CHOICE, wxDefaultPosition, wxSize(100, -1));
    AddTo(typeColumn, typeChoice, 0, centred | wxALL, 5);

    wxBoxSizer* destinationColumn = new wxBoxSizer(wxVERTICAL);
    AddTo(optionsBox, destinationColumn, 1, centred, 5);
    AddTo(destinationColumn, label(wxS("&Destination folder:")), 0, labelFlags, 5);
    wxBoxSizer* destinationRow = new wxBoxSizer(wxHORIZONTAL);
    AddTo(destinationColumn, destinationRow, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);
    wxTextCtrl* destination =
        new wxTextCtrl(panel, ID_DESTINATION_FOLDER, wxEmptyString, wxDefaultPosition, wxSize(80, -1), wxTE_READONLY);
    AddTo(destinationRow, destination, 1, centred | wxALL, 5);
    wxButton* browse = new wxButton(panel, ID_BROWSE_DESTINATION, _("..."), wxDefaultPosition, wxSize(40, -1), 0);
    AddTo(destinationRow, browse, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);

    wxBoxSizer* sizes = new wxBoxSizer(wxHORIZONTAL);
    AddTo(left, sizes, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);

    // A labelled width and height pair in its own box.
    auto sizeBox = [&](const wxString& title, int widthId, int heightId, long style) {
        wxStaticBoxSizer* box = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, title), wxVERTICAL);
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        AddTo(box, row, 0, centred, 5);
        for (const auto& field : {std::make_pair(wxS("&Width:"), widthId), std::make_pair(wxS("&Height:"), heightId)})
        {
            wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
            AddTo(row, column, 0, centred, 5);
            AddTo(column, label(field.first), 0, labelFlags, 5);
            AddTo(column, new wxTextCtrl(panel, field.second, wxEmptyString, wxDefaultPosition, wxSize(50, -1), style),
                  0, centred | wxALL, 5);
        }
        return box;
    };
    AddTo(sizes, sizeBox(_("Original image size"), ID_ORIGINAL_WIDTH, ID_ORIGINAL_HEIGHT, wxTE_READONLY), 0,
          centred | wxALL, 5);
    sizes->Add(5, 5, 1, BoxFlags(sizes, centred | wxALL), 5);
    wxStaticBoxSizer* newSize = sizeBox(_("New image size"), ID_NEW_WIDTH, ID_NEW_HEIGHT, 0);
    wxCheckBox* keepAspectRatio = new wxCheckBox(panel, ID_KEEP_ASPECT_RATIO, _("&Keep aspect ratio"));
    AddTo(newSize, keepAspectRatio, 0, centred | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    AddTo(sizes, newSize, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Right column: the convert button and the two options.
    wxBoxSizer* right = new wxBoxSizer(wxVERTICAL);
    AddTo(columns, right, 0, centred, 5);
    wxButton* convert = new wxButton(panel, ID_CONVERT, _("&Convert"));
    AddTo(right, convert, 1, centred | wxRIGHT | wxTOP | wxBOTTOM, 5);
    wxBoxSizer* checks = new wxBoxSizer(wxVERTICAL);
    AddTo(right, checks, 1, centred | wxALL, 5);
    wxCheckBox* useSourceFolder = new wxCheckBox(panel, ID_USE_SOURCE_FOLDER, _("Use &source folder"));
    AddTo(checks, useSourceFolder, 0, centred | wxALL, 5);
    wxCheckBox* useOriginalSize = new wxCheckBox(panel, ID_USE_ORIGINAL_SIZE, _("&Use original size"));
    AddTo(checks, useOriginalSize, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    panel->SetAutoLayout(true);
    panel->SetSizer(top);
    top->Fit(panel);

    for (const char* type : {"XPM", "PNG", "BMP", "JPEG", "TIFF", "INC"})
        typeChoice->Append(type);
    typeChoice->SetSelection(0);

    typeChoice->SetValidator(wxGenericValidator(&m_imageType));
    panel->FindWindow(ID_ORIGINAL_WIDTH)->SetValidator(wxGenericValidator(&m_originalWidth));
    panel->FindWindow(ID_ORIGINAL_HEIGHT)->SetValidator(wxGenericValidator(&m_originalHeight));
    panel->FindWindow(ID_NEW_WIDTH)->SetValidator(wxGenericValidator(&m_newWidth));
    panel->FindWindow(ID_NEW_HEIGHT)->SetValidator(wxGenericValidator(&m_newHeight));
    useOriginalSize->SetValidator(wxGenericValidator(&m_useOriginalSize));
    keepAspectRatio->SetValidator(wxGenericValidator(&m_keepAspectRatio));
    destination->SetValidator(wxGenericValidator(&m_destinationFolder));
    useSourceFolder->SetValidator(wxGenericValidator(&m_useSourceFolder));

    SetContextHelp(ID_ORIGINAL_WIDTH, _("The original width of the selected image."), panel);
    SetContextHelp(ID_ORIGINAL_HEIGHT, _("The original height of the selected image."), panel);
    SetContextHelp(ID_NEW_WIDTH, _("The custom width of the converted image."), panel);
    SetContextHelp(ID_NEW_HEIGHT, _("The custom height of the converted image."), panel);
    SetContextHelp(ID_USE_ORIGINAL_SIZE, _("Check to use the original size, uncheck to use a custom size."), panel);
    SetContextHelp(ID_DESTINATION_FOLDER, _("The destination folder for the converted image."), panel);
    SetContextHelp(ID_USE_SOURCE_FOLDER,
                   _("Check to use the source folder as the destination, uncheck to use a custom folder."), panel);
    SetContextHelp(ID_IMAGE_TYPE_CHOICE, _("The type of image you wish to convert the image to."), panel);
    SetContextHelp(ID_BROWSE_DESTINATION, _("Click to browse for a destination folder."), panel);
    SetContextHelp(ID_CONVERT, _("Click to convert the selected image."), panel);
    SetContextHelp(ID_FOLDER_HISTORY, _("Choose a recently-visited folder."), panel);
    return panel;
}

void tvImageWindow::InitPanel()
{
    m_controlPanel->TransferDataToWindow();
    m_browserWindow->SetSashPosition(m_sashPosition, true);
}

wxSize tvImageWindow::GetFullViewSize()
{
    wxRect preview, name, total;
    m_browserWindow->GetFileBrowserPreviewWindow()->DetermineRegions(preview, name, total);
    const int border = 2 * m_browserWindow->GetBorderSize();
    const wxSize browser(m_browserWindow->GetSashPosition() + m_browserWindow->GetSashSize() + total.width + border,
                         total.height + border);
    // Sizes the controls gave before they were realized may be too small.
    for (wxWindow* control : m_controlPanel->GetChildren())
        control->InvalidateBestSize();
    m_controlPanel->InvalidateBestSize();
    const wxSize panel = m_controlPanel->GetBestSize();
    const wxSize page(std::max(browser.x, panel.x), browser.y + panel.y);
    // The notebook fills the workspace.
    return m_notebook->CalcSizeFromPage(page);
}

void tvImageWindow::SetContextHelp(int id, const wxString& text, wxWindow* window)
{
    if (wxWindow* target = (window ? window : this)->FindWindow(id))
        target->SetHelpText(text);
}

// Options and folder history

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
    wxTextCtrl* typed = wxDynamicCast(m_controlPanel->FindWindow(typedId), wxTextCtrl);
    wxTextCtrl* other =
        wxDynamicCast(m_controlPanel->FindWindow(widthTyped ? ID_NEW_HEIGHT : ID_NEW_WIDTH), wxTextCtrl);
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
    m_busy = true;

    const wxString path = event.GetPath();
    m_notifiedPath = path;
    const wxFileBrowserCacheItemImage* image =
        event.IsDir() || path.empty() ? nullptr : wxDynamicCast(event.GetCacheItem(), wxFileBrowserCacheItemImage);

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

// Conversion and clipboard

bool tvImageWindow::CanConvertSelection() const
{
    return m_selectionIsImage && m_browserWindow && m_browserWindow->GetSelection() == m_notifiedPath;
}

wxString tvImageWindow::GetImageSelection() const
{
    const wxString selection = m_browserWindow ? m_browserWindow->GetSelection() : wxString();
    if (selection.empty() || !wxFileExists(selection) || tvDetectImageType(selection) == -1)
        return wxString();
    return selection;
}

bool tvImageWindow::CheckSize(const wxSize& size)
{
    if (size.x < 1 || size.y < 1)
    {
        apShowMessage(_("Please enter a new width and height of at least one pixel."), nullptr);
        return false;
    }
    // No image of more pixels is loaded either.
    if (static_cast<std::uint64_t>(size.x) * static_cast<std::uint64_t>(size.y) > tvMAX_IMAGE_PIXELS)
    {
        apShowMessage(wxString::Format(_("Please enter a new size of at most %s pixels (width times height)."),
                                       GroupedDigits(tvMAX_IMAGE_PIXELS)),
                      nullptr);
        return false;
    }
    return true;
}

bool tvImageWindow::GetBatchOptions(tvBatchOptions& options)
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
    options.typeName = m_imageType;
    options.destinationFolder = m_useSourceFolder ? wxString() : m_destinationFolder;
    options.useOriginalSize = m_useOriginalSize;
    options.size = GetDesiredSize();
    options.keepAspectRatio = m_keepAspectRatio;
    return true;
}

void tvImageWindow::OnConvert(wxCommandEvent&)
{
    if (IsConverting())
    {
        CancelConversion();
        return;
    }
    if (!CanConvertSelection())
        return;
    if (!m_useOriginalSize)
        m_controlPanel->TransferDataFromWindow();

    const wxString source = GetImageSelection();
    if (source.empty())
    {
        apShowMessage(_("Sorry, the selected image no longer exists."), this);
        return;
    }
    if (m_destinationFolder.empty())
    {
        apShowMessage(_("Please choose a destination folder."), this);
        return;
    }
    StartConversion(source, tvMakeDestinationPath(m_destinationFolder, source, m_imageType), m_imageType,
                    GetDesiredSize());
}

void tvImageWindow::StartConversion(const wxString& source, const wxString& destination, const wxString& typeName,
                                    const wxSize& size)
{
    if (IsConverting())
        return;
    const bool cArray = typeName == wxS("INC");
    const int type = cArray ? -1 : apDetermineImageType(destination);
    // Refused at once, as the worker would refuse them.
    if (!cArray && wxDetermineImageType(source) == type)
    {
        ReportConversion(tvCONVERT_SAME_TYPE, destination, size);
        return;
    }
    if (!cArray && !CheckSize(size))
        return;

    m_conversionSource = source;
    m_conversionDestination = destination;
    m_conversionSize = size;
    m_conversionShowsFile = m_useSourceFolder;
    // Copies for the worker: it shares nothing with this thread.
    const wxString from = source.Clone(), to = destination.Clone();
    m_conversion = std::make_unique<tvConversionJob>([from, to, type, size, cArray](tvTaskControl* control) {
        return cArray ? tvExportCData(from, to, control) : tvConvertImageFile(from, to, type, size, control);
    });
    if (wxWindow* button = FindWindow(ID_CONVERT))
        button->SetLabel(_("&Cancel"));
    SetStatusText(wxString::Format(_("Converting %s..."), wxFileNameFromPath(source)));
    m_conversionTimer.Start(100);
}

void tvImageWindow::CancelConversion()
{
    if (m_conversion)
        m_conversion->Cancel();
}

void tvImageWindow::OnConversionTimer(wxTimerEvent&)
{
    if (!m_conversion)
        return;
    if (m_conversion->IsDone())
    {
        FinishConversion();
        return;
    }
    if (!m_conversion->IsCancelled())
        SetStatusText(wxString::Format(_("Converting %s... %d%%"), wxFileNameFromPath(m_conversionSource),
                                       static_cast<int>(m_conversion->GetProgress() * 100)));
}

void tvImageWindow::FinishConversion()
{
    m_conversionTimer.Stop();
    const tvConversionResult result = m_conversion->GetResult();
    m_conversion.reset();
    if (wxWindow* button = FindWindow(ID_CONVERT))
        button->SetLabel(_("&Convert"));
    if (ReportConversion(result, m_conversionDestination, m_conversionSize) && m_conversionShowsFile)
        ShowConvertedFile(m_conversionDestination);
}

void tvImageWindow::ShowSelectionInTree()
{
    wxTreeCtrl* tree = m_browserWindow->GetDirCtrl()->GetTreeCtrl();
    const wxTreeItemId selected = tree->GetSelection();
    if (selected.IsOk())
        tree->EnsureVisible(selected);
}

void tvImageWindow::FollowSelectionInTree()
{
    wxTreeCtrl* tree = m_browserWindow->GetDirCtrl()->GetTreeCtrl();
    tree->Bind(wxEVT_SIZE, &tvImageWindow::OnTreeSize, this);
    // Scroll events come from the toolkit's own adjustments too; only the
    // release of a dragged thumb is surely the user's.
    const wxEventType inputs[] = {wxEVT_LEFT_DOWN,  wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN,
                                  wxEVT_MOUSEWHEEL, wxEVT_KEY_DOWN,   wxEVT_SCROLLWIN_THUMBRELEASE};
    for (const wxEventType type : inputs)
        tree->Bind(type, &tvImageWindow::OnTreeInput, this);
}

void tvImageWindow::OnTreeSize(wxSizeEvent& event)
{
    event.Skip();
    // After the tree has taken its new size and adjusted its scrollbars.
    if (m_followTreeSelection)
        CallAfter(&tvImageWindow::ShowSelectionInTree);
}

void tvImageWindow::OnTreeInput(wxEvent& event)
{
    event.Skip();
    m_followTreeSelection = false;
}

void tvImageWindow::ShowConvertedFile(const wxString& destination)
{
    m_browserWindow->GetDirCtrl()->ShowNewFile(destination);
}

bool tvImageWindow::ReportConversion(int result, const wxString& destination, const wxSize& size)
{
    switch (result)
    {
    case tvCONVERT_OK: SetStatusText(wxString::Format(_("Successfully converted %s."), destination)); return true;
    case tvCONVERT_SAME_TYPE:
        apShowMessage(_("Please select an image type different from the current selection's type."), this);
        return false;
    case tvCONVERT_BAD_SIZE: CheckSize(size); return false;
    case tvCONVERT_LOAD_FAILED: apShowMessage(kCouldNotLoad, this); return false;
    case tvCONVERT_SAVE_FAILED: apShowMessage(kCouldNotSave, this); return false;
    case tvCONVERT_CANCELLED:
        SetStatusText(wxString::Format(_("Converting %s was cancelled."), wxFileNameFromPath(m_conversionSource)));
        return false;
    }
    return false;
}

bool tvImageWindow::Load(const wxString& path, const wxSize& size, wxImage& image)
{
    if (!CheckSize(size))
        return false;
    if (tvLoadImage(path, size, image))
        return true;
    apShowMessage(kCouldNotLoad, nullptr);
    return false;
}

bool tvImageWindow::Copy(const wxString& path, const wxSize& size)
{
    if (path.empty())
    {
        apShowMessage(_("Sorry, the selected image no longer exists."), this);
        return false;
    }
    wxImage image;
    if (!Load(path, size, image))
        return false;

    const wxBitmap bitmap(image, -1);
    if (!wxTheClipboard->Open())
        return false;
    wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
    wxTheClipboard->Close();
    SetStatusText(wxString::Format(_("Successfully copied %s to the clipboard."), path));
    return true;
}

void tvImageWindow::ShowNewFiles(const wxString& folder)
{
    const wxString selection = m_browserWindow->GetDirSelection();
    m_browserWindow->SetDirSelection(folder);
    wxFileBrowserDirCtrl* dirCtrl = m_browserWindow->GetDirCtrl();
    const wxTreeItemId item = dirCtrl->GetTreeCtrl()->GetSelection();
    if (item.IsOk())
        dirCtrl->RefreshDir(item);
    m_browserWindow->SetDirSelection(selection);
}

void tvImageWindow::SetStatusText(const wxString& text, int field)
{
    for (wxWindow* window = GetParent(); window; window = window->GetParent())
    {
        if (wxFrame* frame = wxDynamicCast(window, wxFrame))
        {
            if (frame->GetStatusBar())
                frame->SetStatusText(text, field);
            return;
        }
    }
}

// XPM editing

void tvImageWindow::StartEditingXPM(const wxString& path)
{
    FinishEditingXPM();
    // Read only once the editor is shown: a big file costs nothing while
    // the user merely steps past it.
    m_xpmToLoad = path;
    if (m_notebook->GetCurrentPage() == m_textEditor)
        LoadXPMIntoEditor();
}

void tvImageWindow::LoadXPMIntoEditor()
{
    const wxString path = m_xpmToLoad;
    m_xpmToLoad.clear();
    if (path.empty())
        return;

    // Only the size is looked at: a FIFO or device is never opened.
    wxStructStat status;
    if (wxStat(path, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uint64_t>(status.st_size) > tvMAX_EDITED_XPM_BYTES)
    {
        // Shown, not editable: nothing can be saved over the file.
        m_textEditor->ChangeValue(wxString::Format(
            _("This file is too large to edit: %s bytes. The text editor takes files of up to %s bytes."),
            GroupedDigits(static_cast<std::uint64_t>(status.st_size)), GroupedDigits(tvMAX_EDITED_XPM_BYTES)));
        m_textEditor->Enable(false);
        m_imageModified = false;
        return;
    }

    // A FIFO would hang the program, a binary file saved from the editor
    // would be lost: whatever is not XPM text leaves the editor idle.
    wxString text;
    if (!tvReadXPMText(path, text))
        return;
    m_xpmFilename = path;
    m_textEditor->ChangeValue(text);
    m_textEditor->Enable(true);
    m_imageModified = false;
}

void tvImageWindow::OnNotebookPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (m_notebook && m_notebook->GetCurrentPage() == m_textEditor)
        LoadXPMIntoEditor();
}

void tvImageWindow::FinishEditingXPM()
{
    m_xpmToLoad.clear();
    if (m_xpmFilename.empty() && m_textEditor->IsEmpty())
        return;
    m_xpmFilename.clear();
    m_textEditor->Clear();
    m_textEditor->Enable(false);
    m_imageModified = false;
}

bool tvImageWindow::SaveXPM()
{
    if (m_xpmFilename.empty())
        return false;
    if (!SaveTextSafely(m_textEditor->GetValue(), m_xpmFilename))
    {
        // The edits stay marked as unsaved, so the user can try again.
        apShowMessage(kCouldNotSave, this);
        return false;
    }
    m_imageModified = false;
    return true;
}
