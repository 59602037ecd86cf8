#ifndef TAVOLUX_IMAGEWINDOW_H
#define TAVOLUX_IMAGEWINDOW_H

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/imaglist.h>
#include <wx/panel.h>

class WXDLLIMPEXP_FWD_BASE wxFileConfig;
class WXDLLIMPEXP_FWD_CORE wxImage;
class WXDLLIMPEXP_FWD_CORE wxNotebook;
class WXDLLIMPEXP_FWD_HTML wxHtmlWindow;
class wxFileBrowserEvent;
class wxFileBrowserWindow;
class tvFolderConversion;
class tvTaskControl;
class tvTaskPool;
class tvTextEditorCtrl;
struct tvBatchRequest;
struct tvConfigField;
struct tvConversionSettings;

// The largest XPM file the text editor loads, in bytes: a text control
// holding more takes seconds to lay out.
constexpr std::uint64_t tvMAX_EDITED_XPM_BYTES = 4 * 1024 * 1024;

// Control ids of the workspace.
enum
{
    ID_IMAGE_TYPE_CHOICE = 10001,
    ID_DESTINATION_FOLDER,
    ID_BROWSE_DESTINATION,
    ID_USE_SOURCE_FOLDER,
    ID_CONVERT,
    ID_ORIGINAL_WIDTH,
    ID_ORIGINAL_HEIGHT,
    ID_NEW_WIDTH,
    ID_NEW_HEIGHT,
    ID_USE_ORIGINAL_SIZE,
    ID_FOLDER_HISTORY,
    ID_KEEP_ASPECT_RATIO,
    ID_TEXT_EDITOR = 10100,
    ID_HTML_ABOUT = 10101
};

// Asks the user for a folder, starting at initialFolder; returns the chosen
// folder, or an empty string when the user cancels.
using tvFolderPrompt =
    std::function<wxString(wxWindow* parent, const wxString& message, const wxString& initialFolder)>;

// The main frame's workspace: a notebook with the file browser and the
// conversion options ("Browser"), the XPM text editor ("Text editor") and
// the about page ("About"). Converts the selected image or a whole folder
// in the background, copies the image to the clipboard and keeps the folder
// history. Its member functions live in one file per concern: layout
// (imagewindow.cpp), options and history (imagewindowoptions.cpp),
// conversion and clipboard (imagewindowconvert.cpp), the tree
// (imagewindowtree.cpp) and XPM editing (imagewindowxpm.cpp).
class tvImageWindow : public wxPanel
{
public:
    tvImageWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    // Cancels the conversions under way and waits for them.
    ~tvImageWindow() override;

    bool CreateWindows();
    wxWindow* CreateConversionOptionsPanel(wxWindow* parent);
    // Shows the member values in the controls and applies the sash position.
    void InitPanel();
    // Sets the help text of the descendant of window (or of the workspace)
    // with that id, if there is one.
    void SetContextHelp(int id, const wxString& text, wxWindow* window = nullptr);

    wxFileBrowserWindow* GetBrowserWindow() const { return m_browserWindow; }
    wxHtmlWindow* GetHtmlAboutWindow() const { return m_htmlAboutWindow; }
    wxPanel* GetControlPanel() const { return m_controlPanel; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    tvTextEditorCtrl* GetTextEditor() const { return m_textEditor; }
    bool UseOriginalSize() const { return m_useOriginalSize; }
    wxSize GetDesiredSize() const { return wxSize(m_newWidth, m_newHeight); }
    bool KeepAspectRatio() const { return m_keepAspectRatio; }
    // An image is selected, and the browser has told of that very selection:
    // while its preview is still being made, nothing is known of it.
    bool CanConvertSelection() const;
    bool GetImageModified() const { return m_imageModified; }
    void SetImageModified(bool modified) { m_imageModified = modified; }
    const wxArrayString& GetFolderHistory() const { return m_folderHistory; }
    wxString GetDestinationFolder() const { return m_destinationFolder; }
    // Takes over the option panel's values and checks them as a conversion
    // does (telling the user what is wrong); what converting the folder
    // would take: the request for its plan and the settings for each file,
    // or false.
    bool GetFolderConversion(const wxString& folder, tvBatchRequest& request, tvConversionSettings& settings);
    wxString GetXPMFilename() const { return m_xpmFilename; }
    // The size at which the workspace shows the tree at its sash width
    // beside the whole preview with its name, and the whole options panel;
    // right once the controls are realized.
    wxSize GetFullViewSize();

    // Folder and file options, read from and written to the configuration.
    bool LoadConfig(wxFileConfig& config);
    bool SaveConfig(wxFileConfig& config);

    // Puts folder (or the folder of path when isFolder is false) at the front
    // of the history, unless the history has it already.
    void AddFolderToHistory(const wxString& path, bool isFolder);

    // The browser's selected file when it still exists and is of an image
    // type; otherwise empty.
    wxString GetImageSelection() const;
    // Starts converting source to destination as type at size (a C array
    // for the type name "INC") on a worker thread; the status bar shows how
    // far it has come, the Convert button cancels it, and the user is told
    // how it went once it ends. The new file joins the tree; it is selected
    // only when the user is still on the converted picture.
    void StartConversion(const wxString& source, const wxString& destination, const wxString& typeName,
                         const wxSize& size);
    bool IsConverting() const { return m_conversion != nullptr; }
    // Stops the conversion under way, if any; whatever was at its
    // destination stays as it was.
    void CancelConversion();

    // Converts the pictures of the selected folder (or of the selected
    // file's folder) in the background, behind a progress dialog that can
    // stop it (see tvFolderConversion). False when nothing was started.
    bool ConvertFolder();
    bool IsConvertingFolder() const { return m_folderConversion != nullptr; }

    // Loads path at size; tells the user when it cannot.
    static bool Load(const wxString& path, const wxSize& size, wxImage& image);
    // Puts the image at path, at size, on the clipboard as a bitmap.
    bool Copy(const wxString& path, const wxSize& size);
    // Lists files just written in the tree, leaving the selection as it is.
    void ShowNewFiles(const std::vector<wxString>& paths);
    // Shows text in a field of the enclosing frame's status bar.
    void SetStatusText(const wxString& text, int field = 0);

    // Offers the file to the editor: it is read once the "Text editor" page
    // is shown (at once when it is), and only when it is XPM text of at
    // most tvMAX_EDITED_XPM_BYTES; a bigger file shows a message in the
    // disabled editor, anything else leaves it empty and disabled.
    void StartEditingXPM(const wxString& path);
    void FinishEditingXPM();
    // Writes the editor's text back to the XPM file.
    bool SaveXPM();
    // When the editor's text has changed since it was read or saved, asks
    // the user whether to save it ("Save" or "Discard"), and saves it if so.
    // False when saving was asked for and failed (the text stays, unsaved).
    bool OfferToSaveXPM();

    // Replaces the folder dialog, for tests.
    static void SetFolderPrompt(const tvFolderPrompt& prompt);

    void OnChangeImageType(wxCommandEvent& event);
    void OnUseOriginalSize(wxCommandEvent& event);
    void OnKeepAspectRatio(wxCommandEvent& event);
    void OnNewSizeText(wxCommandEvent& event);
    void OnBrowseDestinationFolder(wxCommandEvent& event);
    void OnUseSourceFolder(wxCommandEvent& event);
    void OnConvert(wxCommandEvent& event);
    void OnFolderHistory(wxCommandEvent& event);
    void OnBrowserSelChanged(wxFileBrowserEvent& event);
    void OnUpdateNewSize(wxUpdateUIEvent& event);
    void OnUpdateDestinationFolder(wxUpdateUIEvent& event);
    void OnUpdateConvert(wxUpdateUIEvent& event);
    void OnUpdateOldSize(wxUpdateUIEvent& event);

private:
    // Until the user works in the tree, its selection is brought back into
    // view whenever the tree changes size: the window manager has the last
    // word on the frame's size only after the frame is shown.
    void FollowSelectionInTree();
    void OnTreeSize(wxSizeEvent& event);
    void OnTreeInput(wxEvent& event);
    // Scrolls the browser's tree so its selected item is in view; a
    // selected folder near the top, with as many of its files as fit.
    void ShowSelectionInTree();

    // The options stored under one key each, in the order they are written;
    // the folder history is stored by hand.
    std::vector<tvConfigField> StoredOptions();
    // Refills the folder-history combo box from the history.
    void ShowFolderHistory();
    void LoadXPMIntoEditor();
    void OnNotebookPageChanged(wxBookCtrlEvent& event);
    void OnConversionProgress(double progress);
    // The conversion's worker is done: result is how it ended.
    void FinishConversion(int result);
    // Tells the user how a conversion ended, in the status bar and, for a
    // refusal or a failure, in a message box; whether it wrote its file.
    bool ReportConversion(int result, const wxString& source, const wxString& destination, const wxSize& size);
    void OnFolderConversionEnded();
    // Says in the status bar that source was not converted, and in a
    // message box why.
    void RefuseConversion(const wxString& source, const wxString& reason);
    // Whether the size can be converted to: at least one pixel each way, at
    // most tvMAX_IMAGE_PIXELS in all; CheckSize tells the user when it
    // cannot, SizeProblem is what it tells (empty for a good size).
    static bool IsConvertibleSize(const wxSize& size);
    static bool CheckSize(const wxSize& size);
    static wxString SizeProblem(const wxSize& size);
    // With the aspect ratio kept, sets the new-size field other than the
    // one with id typedId from the typed one and the original size.
    void FollowAspectRatio(int typedId);

    wxNotebook* m_notebook;
    wxHtmlWindow* m_htmlAboutWindow;
    wxFileBrowserWindow* m_browserWindow;
    wxImageList m_imageList;
    wxPanel* m_controlPanel;
    tvTextEditorCtrl* m_textEditor;
    wxString m_imageType;
    wxString m_destinationFolder;
    int m_originalWidth;
    int m_originalHeight;
    int m_newWidth;
    int m_newHeight;
    bool m_useOriginalSize;
    bool m_keepAspectRatio;
    bool m_useSourceFolder;
    bool m_selectionIsImage;
    // The file or folder of the browser's last notification.
    wxString m_notifiedPath;
    bool m_imageModified;
    wxString m_xpmFilename;
    // The XPM file offered to the editor and not read yet.
    wxString m_xpmToLoad;
    wxArrayString m_folderHistory;
    bool m_busy;
    int m_sashPosition;
    bool m_followTreeSelection;

    // Runs single conversions, one at a time.
    std::unique_ptr<tvTaskPool> m_conversions;
    // The conversion under way and what it was started with: the selection
    // may move on meanwhile.
    std::shared_ptr<tvTaskControl> m_conversion;
    wxString m_conversionSource;
    wxString m_conversionDestination;
    wxSize m_conversionSize;
    bool m_conversionShowsFile;
    std::unique_ptr<tvFolderConversion> m_folderConversion;

    wxDECLARE_CLASS(tvImageWindow);
    wxDECLARE_EVENT_TABLE();
};

#endif
