// The workspace: pages, options panel, selection handling, folder history,
// options in the configuration and XPM editing.
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dir.h>
#include <wx/eventfilter.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

#include "app/appconfig.h"
#include "app/texteditor.h"
#include "engine/imagereader.h"
#include "filebrowser/browseimage.h"
#include "filebrowser/browserfactory.h"
#include "support/dialogs.h"
#include "support/fixturebuilders.h"
#include "workspacetesting.h"

namespace {

using Workspace = WorkspaceTest;

// The help texts of a window and all windows inside it, in tree order.
std::vector<wxString> HelpTexts(wxWindow* window)
{
    std::vector<wxString> texts = {window->GetHelpText()};
    for (wxWindow* child : window->GetChildren())
    {
        const std::vector<wxString> inside = HelpTexts(child);
        texts.insert(texts.end(), inside.begin(), inside.end());
    }
    return texts;
}

TEST_F(Workspace, PagesAndOptionsAsBuilt)
{
    wxNotebook* notebook = workspace->GetNotebook();
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    EXPECT_EQ(notebook->GetPageText(0), wxS("Browser"));
    EXPECT_EQ(notebook->GetPageText(1), wxS("Text editor"));
    EXPECT_EQ(notebook->GetPageText(2), wxS("About"));
    EXPECT_EQ(notebook->GetSelection(), 0);
    EXPECT_EQ(notebook->GetPageImage(0), 1);
    EXPECT_EQ(notebook->GetPageImage(1), 0);
    EXPECT_EQ(notebook->GetPageImage(2), 2);
    EXPECT_EQ(notebook->GetPage(1), workspace->GetTextEditor());
    EXPECT_FALSE(workspace->GetTextEditor()->IsEnabled());

    wxChoice* types = Control<wxChoice>(ID_IMAGE_TYPE_CHOICE);
    ASSERT_EQ(types->GetCount(), 6u);
    const char* expected[] = {"XPM", "PNG", "BMP", "JPEG", "TIFF", "INC"};
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(types->GetString(i), expected[i]);
    EXPECT_EQ(types->GetStringSelection(), wxS("XPM"));

    struct Help
    {
        int id;
        const char* text;
    };
    const Help help[] = {
        {ID_NEW_WIDTH, "The custom width of the converted image."},
        {ID_USE_SOURCE_FOLDER, "Check to use the source folder as the destination, uncheck to use a custom folder."},
        {ID_CONVERT, "Click to convert the selected image."},
        {ID_FOLDER_HISTORY, "Choose a recently-visited folder."},
        {ID_TEXT_EDITOR, "Use this window for editing XPM images manually."},
        {ID_HTML_ABOUT, "This window gives you help on using the application."},
    };
    for (const Help& h : help)
        EXPECT_EQ(workspace->FindWindow(h.id)->GetHelpText(), h.text) << h.id;

    // An unknown id is ignored: no window takes the text, the workspace
    // itself included.
    const std::vector<wxString> helpBefore = HelpTexts(workspace);
    workspace->SetContextHelp(12345, wxS("nothing"));
    EXPECT_EQ(HelpTexts(workspace), helpBefore);

    // InitPanel shows the options as loaded.
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "[ImageBrowser]\nUseOriginalSize=0\n"));
    {
        std::unique_ptr<wxFileConfig> config = tvOpenConfig();
        workspace->LoadConfig(*config);
    }
    workspace->InitPanel();
    EXPECT_FALSE(Control<wxCheckBox>(ID_USE_ORIGINAL_SIZE)->GetValue());
    EXPECT_TRUE(Control<wxCheckBox>(ID_USE_SOURCE_FOLDER)->GetValue());
}

// While the workspace builds its browser, the browser announces an image as
// selected (as a tree that selects its first item may): this filter sends
// that notification from the browser at the first event the browser sees
// before the workspace holds it.
class NotifyWhileBuilding : public wxEventFilter
{
public:
    explicit NotifyWhileBuilding(const wxString& image) : m_image(image)
    {
        m_entry.SetFilename(image);
        m_entry.SetOriginalSize(wxSize(640, 480));
        wxEvtHandler::AddFilter(this);
    }
    ~NotifyWhileBuilding() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        wxFileBrowserWindow* browser = BrowserBeingBuilt(event.GetEventObject());
        if (browser && !sent)
        {
            sent = true;
            wxFileBrowserEvent notification(wxEVT_COMMAND_FILE_BROWSER_SELECTION_CHANGED, browser->GetId(), false,
                                            &m_entry);
            notification.SetString(m_image);
            browser->GetEventHandler()->ProcessEvent(notification);
        }
        return Event_Skip;
    }

    bool sent = false;

private:
    static wxFileBrowserWindow* BrowserBeingBuilt(wxObject* object)
    {
        wxFileBrowserWindow* browser = nullptr;
        for (wxWindow* window = wxDynamicCast(object, wxWindow); window; window = window->GetParent())
        {
            if (!browser)
                browser = wxDynamicCast(window, wxFileBrowserWindow);
            if (tvImageWindow* workspace = wxDynamicCast(window, tvImageWindow))
                return workspace->GetBrowserWindow() ? nullptr : browser;
        }
        return nullptr;
    }

    wxString m_image;
    wxFileBrowserCacheItemImage m_entry;
};

TEST_F(Workspace, SelectionNotificationsWhileBuildingChangeNothing)
{
    const wxString png = MakeImage(wxS("photo.png"), 640, 480);
    tvImageWindow* built = nullptr;
    {
        NotifyWhileBuilding notify(png);
        built = new tvImageWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
        ASSERT_TRUE(notify.sent);
    }

    EXPECT_TRUE(built->GetFolderHistory().empty());
    EXPECT_FALSE(built->CanConvertSelection());
    EXPECT_EQ(built->GetDesiredSize(), wxSize(0, 0));
    EXPECT_EQ(built->GetDestinationFolder(), wxString());
    built->Destroy();
}

TEST_F(Workspace, SelectingAnImageShowsItsSizeAndFolder)
{
    const wxString png = MakeImage(wxS("photo.png"), 640, 480);
    ASSERT_TRUE(WriteTextFile(folder + wxS("/notes.txt"), "text"));
    Select(png);

    EXPECT_TRUE(workspace->CanConvertSelection());
    EXPECT_EQ(Text(ID_ORIGINAL_WIDTH), wxS("640"));
    EXPECT_EQ(Text(ID_ORIGINAL_HEIGHT), wxS("480"));
    EXPECT_EQ(Text(ID_NEW_WIDTH), wxS("640"));
    EXPECT_EQ(Text(ID_NEW_HEIGHT), wxS("480"));
    EXPECT_EQ(Text(ID_DESTINATION_FOLDER), folder);
    ASSERT_EQ(workspace->GetFolderHistory().size(), 1u);
    EXPECT_EQ(workspace->GetFolderHistory()[0], folder);
    EXPECT_EQ(Control<wxComboBox>(ID_FOLDER_HISTORY)->GetStringSelection(), folder);

    // A non-image file or a folder clears it all again.
    const std::pair<const char*, std::function<void()>> others[] = {
        {"text file",
         [&] {
             Select(folder + wxS("/notes.txt"));
         }},
        {"folder",
         [&] {
             SelectFolder();
         }},
    };
    for (const auto& other : others)
    {
        SCOPED_TRACE(other.first);
        Select(png);
        other.second();
        EXPECT_FALSE(workspace->CanConvertSelection());
        EXPECT_EQ(Text(ID_ORIGINAL_WIDTH), wxS("0"));
        EXPECT_EQ(Text(ID_NEW_WIDTH), wxS("0"));
        EXPECT_EQ(Text(ID_DESTINATION_FOLDER), wxString());
    }
}

// A phone held upright stores its picture on its side and says how to
// turn it: the sizes shown are those of the upright picture.
TEST_F(Workspace, SelectingAPortraitPhotoShowsItsUprightSize)
{
    const wxString stored = MakeImage(wxS("stored.jpg"), 400, 300, MakeTestDir(wxS("stored")));
    const wxString photo = folder + wxS("/portrait.jpg");
    ASSERT_TRUE(WriteTextFile(photo, fixtures::WithExifOrientation(ReadTextFile(stored), 6)));
    Select(photo);

    EXPECT_EQ(Text(ID_ORIGINAL_WIDTH), wxS("300"));
    EXPECT_EQ(Text(ID_ORIGINAL_HEIGHT), wxS("400"));
    EXPECT_EQ(Text(ID_NEW_WIDTH), wxS("300"));
    EXPECT_EQ(Text(ID_NEW_HEIGHT), wxS("400"));
}

// Pictures are told by their content: a name without a dot or with an
// extension of no image type still lists, previews and converts; a text
// file lists, but is no picture.
TEST_F(Workspace, TreeListsPicturesWhateverTheirNames)
{
    const wxString made = MakeTestDir(wxS("made"));
    const wxString photo = folder + wxS("/photo");
    ASSERT_TRUE(wxRenameFile(MakeImage(wxS("photo.jpg"), 64, 48, made), photo));
    const wxString scan = folder + wxS("/scan.data");
    ASSERT_TRUE(wxRenameFile(MakeImage(wxS("scan.png"), 30, 20, made), scan));
    const wxString notes = folder + wxS("/notes");
    ASSERT_TRUE(WriteTextFile(notes, "Not a picture.\n"));

    const struct
    {
        wxString path;
        const char* width;
        const char* height;
    } cases[] = {{photo, "64", "48"}, {scan, "30", "20"}};
    for (const auto& c : cases)
    {
        Select(c.path);
        ASSERT_EQ(browser->GetSelection(), c.path);
        EXPECT_TRUE(workspace->CanConvertSelection()) << c.path;
        EXPECT_EQ(Text(ID_ORIGINAL_WIDTH), c.width) << c.path;
        EXPECT_EQ(Text(ID_ORIGINAL_HEIGHT), c.height) << c.path;
    }
    Select(notes);
    ASSERT_EQ(browser->GetSelection(), notes);
    EXPECT_FALSE(workspace->CanConvertSelection());
}

TEST_F(Workspace, CustomSizeSurvivesSelectionsUntilOriginalSizeIsTicked)
{
    const wxString big = MakeImage(wxS("big.png"), 640, 480);
    const wxString small = MakeImage(wxS("small.png"), 30, 20);
    Select(big);

    Click(ID_USE_ORIGINAL_SIZE, false);
    EXPECT_FALSE(workspace->UseOriginalSize());
    EXPECT_TRUE(Enabled(ID_NEW_WIDTH));
    Control<wxTextCtrl>(ID_NEW_WIDTH)->ChangeValue(wxS("320"));
    Control<wxTextCtrl>(ID_NEW_HEIGHT)->ChangeValue(wxS("200"));
    workspace->GetControlPanel()->TransferDataFromWindow();

    Select(small);
    EXPECT_EQ(Text(ID_ORIGINAL_WIDTH), wxS("30"));
    EXPECT_EQ(Text(ID_NEW_WIDTH), wxS("320"));
    EXPECT_EQ(Text(ID_NEW_HEIGHT), wxS("200"));

    Click(ID_USE_ORIGINAL_SIZE, true);
    EXPECT_EQ(Text(ID_NEW_WIDTH), wxS("30"));
    EXPECT_EQ(Text(ID_NEW_HEIGHT), wxS("20"));
    EXPECT_FALSE(Enabled(ID_NEW_WIDTH));

    // Without a known original size the new size cannot be typed.
    Click(ID_USE_ORIGINAL_SIZE, false);
    SelectFolder();
    EXPECT_FALSE(Enabled(ID_NEW_WIDTH));
    EXPECT_FALSE(Enabled(ID_NEW_HEIGHT));
}

TEST_F(Workspace, SourceFolderOptionFollowsTheSelection)
{
    const wxString other = MakeTestDir(wxS("other"));
    const wxString here = MakeImage(wxS("a.png"), 10, 10);
    const wxString there = MakeImage(wxS("b.png"), 10, 10, other);

    Select(here);
    EXPECT_EQ(workspace->GetDestinationFolder(), folder);
    EXPECT_FALSE(Enabled(ID_DESTINATION_FOLDER));
    Select(there);
    EXPECT_EQ(workspace->GetDestinationFolder(), other);

    // Off: the destination stays put, and can be browsed while a file is selected.
    Click(ID_USE_SOURCE_FOLDER, false);
    Select(here);
    EXPECT_EQ(workspace->GetDestinationFolder(), other);
    EXPECT_TRUE(Enabled(ID_DESTINATION_FOLDER));
    EXPECT_TRUE(Enabled(ID_BROWSE_DESTINATION));

    // On again: the selected file's folder, or nothing for a folder.
    Click(ID_USE_SOURCE_FOLDER, true);
    EXPECT_EQ(Text(ID_DESTINATION_FOLDER), folder);
    Click(ID_USE_SOURCE_FOLDER, false);
    SelectFolder();
    EXPECT_FALSE(Enabled(ID_BROWSE_DESTINATION));
    Click(ID_USE_SOURCE_FOLDER, true);
    EXPECT_EQ(Text(ID_DESTINATION_FOLDER), wxString());
}

TEST_F(Workspace, BrowsingForADestinationGoesThroughThePrompt)
{
    const wxString chosen = MakeTestDir(wxS("chosen"));
    wxString askedWith;
    tvImageWindow::SetFolderPrompt([&](wxWindow*, const wxString& message, const wxString& initial) {
        askedWith = message + wxS("|") + initial;
        return chosen;
    });
    Select(MakeImage(wxS("a.png"), 10, 10));
    Click(ID_USE_SOURCE_FOLDER, false);

    wxCommandEvent click(wxEVT_BUTTON, ID_BROWSE_DESTINATION);
    workspace->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(askedWith, wxS("Choose a destination folder.|") + folder);
    EXPECT_EQ(workspace->GetDestinationFolder(), chosen);
    EXPECT_EQ(Text(ID_DESTINATION_FOLDER), chosen);
    EXPECT_EQ(workspace->GetFolderHistory()[0], chosen);

    // Cancelling changes nothing.
    tvImageWindow::SetFolderPrompt([](wxWindow*, const wxString&, const wxString&) { return wxString(); });
    workspace->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(workspace->GetDestinationFolder(), chosen);
}

TEST_F(Workspace, FolderHistoryKeepsFirstVisitsInFront)
{
    const wxString a = MakeTestDir(wxS("a"));
    const wxString b = MakeTestDir(wxS("b"));
    Select(MakeImage(wxS("1.png"), 5, 5, a));
    Select(MakeImage(wxS("2.png"), 5, 5, b));
    Select(MakeImage(wxS("3.png"), 5, 5, a));
    ASSERT_EQ(workspace->GetFolderHistory().size(), 2u);
    EXPECT_EQ(workspace->GetFolderHistory()[0], b);
    EXPECT_EQ(workspace->GetFolderHistory()[1], a);

    // Letter case and a trailing separator make other entries.
    workspace->AddFolderToHistory(a.Upper(), true);
    workspace->AddFolderToHistory(a + wxS("/"), true);
    workspace->AddFolderToHistory(a + wxS("/x.png"), false);
    EXPECT_EQ(workspace->GetFolderHistory().size(), 4u);

    wxComboBox* combo = Control<wxComboBox>(ID_FOLDER_HISTORY);
    ASSERT_EQ(combo->GetCount(), 4u);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(combo->GetString(i), workspace->GetFolderHistory()[i]);
}

TEST_F(Workspace, ChoosingAHistoryEntryOpensThatFolder)
{
    const wxString a = MakeTestDir(wxS("a"));
    MakeImage(wxS("inside.png"), 5, 5, a);
    workspace->AddFolderToHistory(a, true);
    wxCommandEvent choose(wxEVT_COMBOBOX, ID_FOLDER_HISTORY);
    choose.SetString(a);
    workspace->GetEventHandler()->ProcessEvent(choose);

    // The folder itself, opened, not the first file in it.
    EXPECT_EQ(browser->GetDirSelection(), a);
    EXPECT_EQ(browser->GetSelection(), wxString());
    wxTreeCtrl* tree = browser->GetDirCtrl()->GetTreeCtrl();
    EXPECT_TRUE(tree->IsExpanded(tree->GetSelection()));
}

TEST_F(Workspace, OptionsRoundTripThroughTheConfiguration)
{
    {
        std::unique_ptr<wxFileConfig> config = tvOpenConfig();
        workspace->LoadConfig(*config);
    }
    // A missing group leaves the initial values.
    workspace->InitPanel();
    EXPECT_EQ(Control<wxChoice>(ID_IMAGE_TYPE_CHOICE)->GetStringSelection(), wxS("XPM"));
    EXPECT_TRUE(workspace->UseOriginalSize());
    EXPECT_FALSE(workspace->KeepAspectRatio());
    EXPECT_EQ(browser->GetSashPosition(), 200);

    for (int i = 25; i >= 1; --i)
        workspace->AddFolderToHistory(wxString::Format(wxS("/folder%d"), i), true);
    Click(ID_USE_ORIGINAL_SIZE, false);
    Click(ID_USE_SOURCE_FOLDER, false);
    Click(ID_KEEP_ASPECT_RATIO, true);
    Control<wxChoice>(ID_IMAGE_TYPE_CHOICE)->SetStringSelection(wxS("TIFF"));
    Control<wxTextCtrl>(ID_NEW_WIDTH)->ChangeValue(wxS("77"));
    Control<wxTextCtrl>(ID_NEW_HEIGHT)->ChangeValue(wxS("66"));
    workspace->GetControlPanel()->TransferDataFromWindow();
    browser->SetSashPosition(260);
    {
        std::unique_ptr<wxFileConfig> config = tvOpenConfig();
        workspace->SaveConfig(*config);
    }
    EXPECT_EQ(ReadConfigValue(wxS("ImageBrowser/NewWidth")), wxS("77"));
    EXPECT_EQ(ReadConfigValue(wxS("ImageBrowser/OutputFileFormat")), wxS("TIFF"));
    EXPECT_EQ(ReadConfigValue(wxS("ImageBrowser/UseOriginalSize")), wxS("0"));
    EXPECT_EQ(ReadConfigValue(wxS("ImageBrowser/SashPosition")), wxS("260"));
    EXPECT_EQ(ReadConfigValue(wxS("ImageBrowser/KeepAspectRatio")), wxS("1"));
    EXPECT_EQ(ReadConfigValue(wxS("ImageBrowser/RecentFolders1")), wxS("/folder1"));
    EXPECT_EQ(ReadConfigValue(wxS("ImageBrowser/RecentFolders20")), wxS("/folder20"));
    EXPECT_EQ(ReadConfigValue(wxS("ImageBrowser/RecentFolders21")), kAbsent);

    apMainFrame* second =
        new apMainFrame(nullptr, wxID_ANY, wxS("Tavolux"), wxDefaultPosition, wxSize(800, 700), wxDEFAULT_FRAME_STYLE);
    tvImageWindow* restored = second->GetImageBrowserWindow();
    {
        std::unique_ptr<wxFileConfig> config = tvOpenConfig();
        restored->LoadConfig(*config);
    }
    restored->InitPanel();
    EXPECT_EQ(restored->GetDesiredSize(), wxSize(77, 66));
    EXPECT_FALSE(restored->UseOriginalSize());
    EXPECT_TRUE(restored->KeepAspectRatio());
    EXPECT_TRUE(wxDynamicCast(restored->FindWindow(ID_KEEP_ASPECT_RATIO), wxCheckBox)->GetValue());
    EXPECT_EQ(restored->GetFolderHistory().size(), 20u);
    EXPECT_EQ(wxDynamicCast(restored->FindWindow(ID_IMAGE_TYPE_CHOICE), wxChoice)->GetStringSelection(), wxS("TIFF"));
    second->Destroy();
}

TEST_F(Workspace, StoredHistoryStopsAtTheFirstGap)
{
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "[ImageBrowser]\nRecentFolders1=/one\nRecentFolders3=/three\n"));
    std::unique_ptr<wxFileConfig> config = tvOpenConfig();
    workspace->LoadConfig(*config);
    ASSERT_EQ(workspace->GetFolderHistory().size(), 1u);
    EXPECT_EQ(workspace->GetFolderHistory()[0], wxS("/one"));
    EXPECT_EQ(Control<wxComboBox>(ID_FOLDER_HISTORY)->GetCount(), 1u);
}

TEST_F(Workspace, FrameCommandsFollowTheSelection)
{
    wxToolBar* tools = frame->GetToolBar();
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(tools->GetToolEnabled(wxID_COPY));
    EXPECT_FALSE(tools->GetToolEnabled(ID_EDIT_IMAGE));
    EXPECT_FALSE(Enabled(ID_CONVERT));

    Select(MakeImage(wxS("a.png"), 10, 10));
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(tools->GetToolEnabled(wxID_COPY));
    EXPECT_TRUE(tools->GetToolEnabled(ID_EDIT_IMAGE));
    EXPECT_TRUE(Enabled(ID_CONVERT));
    EXPECT_TRUE(Enabled(ID_ORIGINAL_WIDTH));
    EXPECT_FALSE(tools->GetToolEnabled(wxID_SAVE));
}

// While the newly selected file's preview is made, the workspace knows nothing
// of it: what it offers for the file it left must not act on the new one.
TEST_F(Workspace, CommandsWaitForTheSelectedFilesPreview)
{
    const wxString other = MakeTestDir(wxS("other"));
    const wxString next = MakeImage(wxS("b.png"), 30, 20, other);
    Select(MakeImage(wxS("a.png"), 10, 10));
    ASSERT_TRUE(Enabled(ID_CONVERT));

    wxToolBar* tools = frame->GetToolBar();
    browser->SetSelection(next);
    ASSERT_TRUE(browser->IsPreviewPending());
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(workspace->CanConvertSelection());
    EXPECT_FALSE(Enabled(ID_CONVERT));
    EXPECT_FALSE(tools->GetToolEnabled(wxID_COPY));
    EXPECT_FALSE(tools->GetToolEnabled(ID_EDIT_IMAGE));

    WaitForPreview();
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(Enabled(ID_CONVERT));
    EXPECT_TRUE(tools->GetToolEnabled(wxID_COPY));
    EXPECT_EQ(Text(ID_ORIGINAL_WIDTH), wxS("30"));
}

// The worker decoding a big photo is stopped when the frame goes: closing
// neither waits for the decode nor leaves anything behind.
TEST_F(Workspace, ClosingWhileAPreviewIsDecodedEndsTheDecode)
{
    const wxString big = MakeImage(wxS("big.png"), 6000, 4000);
    browser->SetSelection(big);
    ASSERT_TRUE(browser->IsPreviewPending());
    ASSERT_FALSE(browser->IsLoaderIdle());

    frame->Close(true);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr);
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files, wxArrayString(1, &big));

    frame =
        new apMainFrame(nullptr, wxID_ANY, wxS("Tavolux"), wxDefaultPosition, wxSize(800, 700), wxDEFAULT_FRAME_STYLE);
}

// Processor seconds of the threads of this process other than this one:
// the preview workers, beside which the toolkit's and libvips' threads sit
// idle.
double WorkerCpuSeconds()
{
    timespec process{}, thread{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    return static_cast<double>(process.tv_sec - thread.tv_sec) +
           static_cast<double>(process.tv_nsec - thread.tv_nsec) / 1e9;
}

double ThreadCpuSeconds()
{
    timespec thread{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    return static_cast<double>(thread.tv_sec) + static_cast<double>(thread.tv_nsec) / 1e9;
}

struct LargePicture
{
    const char* name;
    std::string (*build)(int width, int height);
};

std::ostream& operator<<(std::ostream& out, const LargePicture& picture)
{
    return out << picture.name;
}

const LargePicture kLargePictures[] = {
    {"large.bmp",
     [](int width, int height) {
         return fixtures::BusyBmp(width, height, false);
     }},
    {"large.pcx", fixtures::BusyPcx},
    {"large.pgm", fixtures::BusyPnm},
    {"large.xpm", fixtures::BusyXpm},
};

class ClosingDuringALargeDecode : public WorkspaceTest, public ::testing::WithParamInterface<LargePicture>
{
};

// Closing the frame part of the way through the preview decode of a
// picture at the size limit, in each format a reader of ours reads: the
// worker stops where it is, instead of decoding on for seconds while the
// closing window waits for it. Told in processor time, which other work on
// the machine does not stretch: after the close, the workers spend a small
// part of what the decode alone costs (freeing its memory).
TEST_P(ClosingDuringALargeDecode, StopsTheDecodeWhereItIs)
{
    const wxString large = folder + wxS("/") + GetParam().name;
    ASSERT_TRUE(WriteTextFile(large, GetParam().build(16384, 8192)));
    double start = ThreadCpuSeconds();
    {
        wxImage whole;
        ASSERT_TRUE(tvReadImage(large, whole));
        ASSERT_EQ(whole.GetSize(), wxSize(16384, 8192));
    }
    const double decodeCost = ThreadCpuSeconds() - start;

    // A third of the way in: the rest of the decode costs twice that.
    browser->SetSelection(large);
    start = WorkerCpuSeconds();
    ASSERT_TRUE(WaitFor([&] { return WorkerCpuSeconds() - start >= decodeCost / 3; })) << "no decode";
    ASSERT_TRUE(browser->IsPreviewPending());

    start = WorkerCpuSeconds();
    frame->Close(true);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr);
    EXPECT_LT(WorkerCpuSeconds() - start, decodeCost / 4);

    frame =
        new apMainFrame(nullptr, wxID_ANY, wxS("Tavolux"), wxDefaultPosition, wxSize(800, 700), wxDEFAULT_FRAME_STYLE);
}

std::string PictureName(const ::testing::TestParamInfo<LargePicture>& param)
{
    std::string name = param.param.name;
    name.replace(name.find('.'), 1, "_");
    return name;
}

INSTANTIATE_TEST_SUITE_P(Formats, ClosingDuringALargeDecode, ::testing::ValuesIn(kLargePictures), PictureName);

TEST_F(Workspace, TreeLeavesItsViewAloneOnceTheUserScrolls)
{
    ASSERT_TRUE(WaitUntilActive(frame));
    wxTreeCtrl* tree = browser->GetDirCtrl()->GetTreeCtrl();
    auto selectionInView = [tree] {
        wxRect item;
        return tree->GetBoundingRect(tree->GetSelection(), item) && item.y >= 0 &&
               item.GetBottom() < tree->GetClientSize().y;
    };
    auto resize = [&](int height) {
        const wxSize before = tree->GetSize();
        frame->SetSize(wxSize(800, height));
        ASSERT_TRUE(WaitFor([&] { return tree->GetSize() != before; }));
        for (int i = 0; i < 5; ++i)
            wxYield();
    };
    // The last of many folders, far down the tree.
    const wxString crowd = MakeTestDir(wxS("crowd"));
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(wxMkdir(wxString::Format(wxS("%s/f%02d"), crowd, i)));
    browser->SetDirSelection(crowd + wxS("/f59"));
    resize(620);
    ASSERT_TRUE(selectionInView());

    // The user turns the wheel, then the frame changes size.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    tree->GetEventHandler()->ProcessEvent(wheel);
    tree->Scroll(0, 0);
    ASSERT_FALSE(selectionInView());
    resize(580);
    EXPECT_EQ(tree->GetViewStart().y, 0);
    EXPECT_FALSE(selectionInView());
}

// XPM editing

class XpmEditing : public WorkspaceTest
{
protected:
    bool SaveEnabled()
    {
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return frame->GetToolBar()->GetToolEnabled(wxID_SAVE);
    }

    tvTextEditorCtrl* Editor() const { return workspace->GetTextEditor(); }

    // Turns to the "Text editor" page as a click on its tab does.
    void ShowPage(const wxString& title)
    {
        wxNotebook* notebook = workspace->GetNotebook();
        for (size_t page = 0; page < notebook->GetPageCount(); ++page)
            if (notebook->GetPageText(page) == title)
                notebook->SetSelection(page);
        ASSERT_EQ(notebook->GetPageText(notebook->GetSelection()), title);
    }

    void ShowEditor() { ShowPage(wxS("Text editor")); }
};

TEST_F(XpmEditing, EditAndSaveBackToTheFile)
{
    const wxString xpm = MakeImage(wxS("icon.xpm"), 4, 3);
    const std::string original = ReadTextFile(xpm);
    Select(xpm);
    EXPECT_EQ(workspace->GetNotebook()->GetSelection(), 0);
    ShowEditor();

    EXPECT_TRUE(Editor()->IsEnabled());
    EXPECT_EQ(Editor()->GetValue().utf8_string(), original);
    EXPECT_FALSE(workspace->GetImageModified());
    EXPECT_FALSE(SaveEnabled());

    Editor()->AppendText(wxS("/* edited */\n"));
    EXPECT_TRUE(workspace->GetImageModified());
    EXPECT_TRUE(SaveEnabled());

    ASSERT_TRUE(frame->ProcessCommand(wxID_SAVE));
    EXPECT_EQ(ReadTextFile(xpm), original + "/* edited */\n");
    EXPECT_FALSE(SaveEnabled());
}

// Leaving an XPM file whose text was typed in asks whether to save it;
// the answer is done, and a text left as it was asks nothing.
TEST_F(XpmEditing, LeavingUnsavedEditsAsksToSaveOrDiscardThem)
{
    const wxString xpm = MakeImage(wxS("icon.xpm"), 4, 3);
    const std::string original = ReadTextFile(xpm);
    const wxString png = MakeImage(wxS("photo.png"), 4, 3);
    const struct
    {
        const char* what;
        bool types;
        int answer;
        std::string onDisk;
    } cases[] = {
        {"untouched", false, 0, original},
        {"discarded", true, wxID_NO, original},
        {"saved", true, wxID_YES, original + "typed"},
    };
    ShowEditor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteTextFile(xpm, original));
        Select(xpm);
        ASSERT_EQ(Editor()->GetValue().utf8_string(), original);
        if (c.types)
            Editor()->AppendText(wxS("typed"));

        ShownMessage shown;
        if (c.answer == 0)
        {
            Select(png);
        }
        else
        {
            wxTEST_DIALOG(Select(png), ExpectMessageBox(&shown, c.answer));
        }
        EXPECT_EQ(shown.shown, c.answer != 0);
        EXPECT_EQ(shown.message, shown.shown ? wxS("Save changes to icon.xpm?") : wxString());
        EXPECT_FALSE(Editor()->IsEnabled());
        EXPECT_TRUE(Editor()->GetValue().empty());
        EXPECT_FALSE(SaveEnabled());
        EXPECT_EQ(ReadTextFile(xpm), c.onDisk);
    }

    // Back to the XPM file: read from disk again. With nothing selected for
    // editing, saving does nothing.
    Select(xpm);
    EXPECT_EQ(Editor()->GetValue().utf8_string(), original + "typed");
    SelectFolder();
    EXPECT_FALSE(workspace->SaveXPM());
}

// Closing with typed text asks too; whatever the answer, the program ends.
TEST_F(XpmEditing, ClosingWithUnsavedEditsAsksToSaveThem)
{
    const wxString xpm = MakeImage(wxS("icon.xpm"), 4, 3);
    const std::string original = ReadTextFile(xpm);
    ShowEditor();
    Select(xpm);
    Editor()->AppendText(wxS("typed"));

    ShownMessage shown;
    wxTEST_DIALOG(frame->Close(true), ExpectMessageBox(&shown, wxID_YES));
    wxTheApp->ProcessIdle();
    EXPECT_EQ(shown.message, wxS("Save changes to icon.xpm?"));
    EXPECT_EQ(ReadTextFile(xpm), original + "typed");
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr);

    frame =
        new apMainFrame(nullptr, wxID_ANY, wxS("Tavolux"), wxDefaultPosition, wxSize(800, 700), wxDEFAULT_FRAME_STYLE);
}

TEST_F(XpmEditing, UpperCaseExtensionIsEditedToo)
{
    const wxString xpm = folder + wxS("/SHOUT.XPM");
    ASSERT_TRUE(wxCopyFile(MakeImage(wxS("plain.xpm"), 2, 2), xpm));
    ShowEditor();
    Select(xpm);
    EXPECT_TRUE(Editor()->IsEnabled());
    EXPECT_EQ(workspace->GetXPMFilename(), xpm);
}

TEST_F(XpmEditing, FailedSaveKeepsTheEditsMarkedUnsaved)
{
    const wxString sub = MakeTestDir(wxS("gone"));
    const wxString xpm = MakeImage(wxS("icon.xpm"), 4, 3, sub);
    ShowEditor();
    Select(xpm);
    Editor()->AppendText(wxS("x"));
    ASSERT_TRUE(wxFileName::Rmdir(sub, wxPATH_RMDIR_RECURSIVE));

    ShownMessage shown;
    bool saved = true;
    wxTEST_DIALOG(saved = workspace->SaveXPM(), ExpectMessageBox(&shown));
    EXPECT_FALSE(saved);
    EXPECT_EQ(shown.message, wxS("Sorry, could not save this file."));
    EXPECT_TRUE(workspace->GetImageModified());
    EXPECT_FALSE(wxFileExists(xpm));
}

// Stepping past an XPM file reads nothing into the editor: the file is read
// when the page is shown, as it is then, and once.
TEST_F(XpmEditing, NothingIsReadUntilTheEditorIsShown)
{
    const wxString xpm = MakeImage(wxS("icon.xpm"), 4, 3);
    Select(xpm);
    EXPECT_TRUE(Editor()->IsEmpty());
    EXPECT_FALSE(Editor()->IsEnabled());
    EXPECT_EQ(workspace->GetXPMFilename(), wxString());

    MakeImage(wxS("icon.xpm"), 2, 2);
    const std::string now = ReadTextFile(xpm);
    ShowEditor();
    EXPECT_TRUE(Editor()->IsEnabled());
    EXPECT_EQ(Editor()->GetValue().utf8_string(), now);
    EXPECT_EQ(workspace->GetXPMFilename(), xpm);

    // Leaving the page and coming back keeps the edits.
    Editor()->AppendText(wxS("/* kept */"));
    ShowPage(wxS("Browser"));
    ShowEditor();
    EXPECT_EQ(Editor()->GetValue().utf8_string(), now + "/* kept */");
    EXPECT_TRUE(SaveEnabled());
}

// A file too large to edit says so in the disabled editor, and nothing can
// be saved over it.
TEST_F(XpmEditing, TooLargeFileIsShownAsSuchAndCannotBeSaved)
{
    const wxString xpm = folder + wxS("/huge.xpm");
    const std::string text = "/* XPM */\n" + std::string(5 * 1024 * 1024, ' ') + "\n";
    ASSERT_TRUE(WriteTextFile(xpm, text));
    const wxString png = MakeImage(wxS("photo.png"), 4, 3);
    ShowEditor();
    Select(xpm);

    EXPECT_FALSE(Editor()->IsEnabled());
    EXPECT_EQ(Editor()->GetValue(),
              wxS("This file is too large to edit: 5,242,891 bytes. The text editor takes files of "
                  "up to 4,194,304 bytes."));
    EXPECT_EQ(workspace->GetXPMFilename(), wxString());
    EXPECT_FALSE(SaveEnabled());
    EXPECT_FALSE(workspace->SaveXPM());
    EXPECT_EQ(ReadTextFile(xpm), text);

    // The next file clears the message.
    Select(png);
    EXPECT_TRUE(Editor()->IsEmpty());
}

TEST_F(Workspace, ClosingRemembersTheSelectedFolder)
{
    const wxString other = MakeTestDir(wxS("other"));
    MakeImage(wxS("b.png"), 10, 10, other);
    const wxString png = MakeImage(wxS("a.png"), 10, 10);

    // A file stands for its folder; a folder, even one holding files, for itself.
    const std::pair<std::function<void(wxFileBrowserWindow*)>, wxString> cases[] = {
        {[&](wxFileBrowserWindow* b) { b->SetSelection(png); }, folder},
        {[&](wxFileBrowserWindow* b) { b->SetDirSelection(other); }, other},
    };
    for (const auto& c : cases)
    {
        c.first(frame->GetImageBrowserWindow()->GetBrowserWindow());
        frame->Close(true);
        EXPECT_EQ(wxGetApp().GetSettings().m_documentDir, c.second);

        // The next start opens that folder itself.
        frame = new apMainFrame(nullptr, wxID_ANY, wxS("Tavolux"), wxDefaultPosition, wxSize(800, 700),
                                wxDEFAULT_FRAME_STYLE);
        EXPECT_EQ(frame->GetImageBrowserWindow()->GetBrowserWindow()->GetDirSelection(), c.second);
    }
}

} // namespace
