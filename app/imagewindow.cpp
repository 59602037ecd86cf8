#include "app/imagewindow.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "app/convertfolder.h"
#include "app/texteditor.h"
#include "engine/taskpool.h"
#include "filebrowser/browseimage.h"
#include "filebrowser/browser.h"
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

} // namespace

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
      m_conversionShowsFile(false)
{
    CreateWindows();
}

tvImageWindow::~tvImageWindow()
{
    // The workers end before anything they report to goes.
    m_folderConversion.reset();
    m_conversions.reset();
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

void tvImageWindow::SetStatusText(const wxString& text, int field)
{
    for (wxWindow* window = GetParent(); window; window = window->GetParent())
    {
        if (wxFrame* frame = dynamic_cast<wxFrame*>(window))
        {
            if (frame->GetStatusBar())
                frame->SetStatusText(text, field);
            return;
        }
    }
}
