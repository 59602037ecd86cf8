// The workspace: pages, options panel, selection handling, folder history,
// options in the configuration and XPM editing.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include "appconfig.h"
#include "browserfactory.h"
#include "dialogs.h"
#include "texteditor.h"
#include "workspacetesting.h"

namespace {

using Workspace = WorkspaceTest;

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

    // An unknown id is ignored.
    workspace->SetContextHelp(12345, wxS("nothing"));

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

TEST_F(Workspace, SelectionNotificationsWhileBuildingChangeNothing)
{
    // The tree selected its first item while the browser was built.
    EXPECT_TRUE(workspace->GetFolderHistory().empty());
    EXPECT_FALSE(workspace->CanConvertSelection());
    EXPECT_EQ(workspace->GetDesiredSize(), wxSize(0, 0));
}

TEST_F(Workspace, SelectingAnImageShowsItsSizeAndFolder)
{
    const wxString png = MakeImage(wxS("photo.png"), 640, 480);
    ASSERT_TRUE(WriteTextFile(folder + wxS("/notes.txt"), "text"));
    browser->SetSelection(png);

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
        {"text file", [&] { browser->SetSelection(folder + wxS("/notes.txt")); }},
        {"folder", [&] { SelectFolder(); }},
    };
    for (const auto& other : others)
    {
        SCOPED_TRACE(other.first);
        browser->SetSelection(png);
        other.second();
        EXPECT_FALSE(workspace->CanConvertSelection());
        EXPECT_EQ(Text(ID_ORIGINAL_WIDTH), wxS("0"));
        EXPECT_EQ(Text(ID_NEW_WIDTH), wxS("0"));
        EXPECT_EQ(Text(ID_DESTINATION_FOLDER), wxString());
    }
}

TEST_F(Workspace, CustomSizeSurvivesSelectionsUntilOriginalSizeIsTicked)
{
    const wxString big = MakeImage(wxS("big.png"), 640, 480);
    const wxString small = MakeImage(wxS("small.png"), 30, 20);
    browser->SetSelection(big);

    Click(ID_USE_ORIGINAL_SIZE, false);
    EXPECT_FALSE(workspace->UseOriginalSize());
    EXPECT_TRUE(Enabled(ID_NEW_WIDTH));
    Control<wxTextCtrl>(ID_NEW_WIDTH)->ChangeValue(wxS("320"));
    Control<wxTextCtrl>(ID_NEW_HEIGHT)->ChangeValue(wxS("200"));
    workspace->GetControlPanel()->TransferDataFromWindow();

    browser->SetSelection(small);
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

    browser->SetSelection(here);
    EXPECT_EQ(workspace->GetDestinationFolder(), folder);
    EXPECT_FALSE(Enabled(ID_DESTINATION_FOLDER));
    browser->SetSelection(there);
    EXPECT_EQ(workspace->GetDestinationFolder(), other);

    // Off: the destination stays put, and can be browsed while a file is selected.
    Click(ID_USE_SOURCE_FOLDER, false);
    browser->SetSelection(here);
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
    browser->SetSelection(MakeImage(wxS("a.png"), 10, 10));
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
    browser->SetSelection(MakeImage(wxS("1.png"), 5, 5, a));
    browser->SetSelection(MakeImage(wxS("2.png"), 5, 5, b));
    browser->SetSelection(MakeImage(wxS("3.png"), 5, 5, a));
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
    EXPECT_EQ(browser->GetSashPosition(), 200);

    for (int i = 25; i >= 1; --i)
        workspace->AddFolderToHistory(wxString::Format(wxS("/folder%d"), i), true);
    Click(ID_USE_ORIGINAL_SIZE, false);
    Click(ID_USE_SOURCE_FOLDER, false);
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
    EXPECT_EQ(ReadConfigValue(wxS("ImageBrowser/RecentFolders1")), wxS("/folder1"));
    EXPECT_EQ(ReadConfigValue(wxS("ImageBrowser/RecentFolders20")), wxS("/folder20"));
    EXPECT_EQ(ReadConfigValue(wxS("ImageBrowser/RecentFolders21")), kAbsent);

    apMainFrame* second = new apMainFrame(nullptr, wxID_ANY, wxS("Tavolux"), wxDefaultPosition, wxSize(800, 700),
                                          wxDEFAULT_FRAME_STYLE);
    tvImageWindow* restored = second->GetImageBrowserWindow();
    {
        std::unique_ptr<wxFileConfig> config = tvOpenConfig();
        restored->LoadConfig(*config);
    }
    restored->InitPanel();
    EXPECT_EQ(restored->GetDesiredSize(), wxSize(77, 66));
    EXPECT_FALSE(restored->UseOriginalSize());
    EXPECT_EQ(restored->GetFolderHistory().size(), 20u);
    EXPECT_EQ(wxDynamicCast(restored->FindWindow(ID_IMAGE_TYPE_CHOICE), wxChoice)->GetStringSelection(),
              wxS("TIFF"));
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

    browser->SetSelection(MakeImage(wxS("a.png"), 10, 10));
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(tools->GetToolEnabled(wxID_COPY));
    EXPECT_TRUE(tools->GetToolEnabled(ID_EDIT_IMAGE));
    EXPECT_TRUE(Enabled(ID_CONVERT));
    EXPECT_TRUE(Enabled(ID_ORIGINAL_WIDTH));
    EXPECT_FALSE(tools->GetToolEnabled(wxID_SAVE));
}

TEST_F(Workspace, TreeLeavesItsViewAloneOnceTheUserScrolls)
{
    ASSERT_TRUE(WaitFor([&] { return frame->IsActive(); }));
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

// The titles of the windows the window manager has, as wmctrl lists them.
std::vector<std::string> WindowManagerTitles()
{
    std::vector<std::string> titles;
    FILE* list = popen("wmctrl -l 2>/dev/null", "r");
    if (!list)
        return titles;
    char line[1024];
    while (std::fgets(line, sizeof line, list))
    {
        // Window id, desktop and host come before the title.
        std::string rest = line;
        for (int field = 0; field < 3; ++field)
        {
            const size_t end = rest.find(' ');
            rest = end == std::string::npos ? std::string() : rest.substr(rest.find_first_not_of(' ', end));
        }
        titles.push_back(rest.substr(0, rest.find('\n')));
    }
    pclose(list);
    return titles;
}

// Lets message boxes come up for real, notes what the window manager calls
// them, and answers them with OK.
class MessageBoxWatcher : public wxModalDialogHook
{
public:
    MessageBoxWatcher() { m_timer.Bind(wxEVT_TIMER, &MessageBoxWatcher::OnTimer, this); }

    bool shown = false;
    bool titled = false;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (!wxDynamicCast(dialog, wxMessageDialog))
            return wxID_NONE;
        shown = true;
        m_allowed.reset(new AllowModalRun(dialog));
        m_ticks = 0;
        m_timer.Start(50);
        return wxID_NONE;
    }

    void Exit(wxDialog*) override
    {
        m_timer.Stop();
        m_allowed.reset();
    }

private:
    void OnTimer(wxTimerEvent&)
    {
        for (const std::string& title : WindowManagerTitles())
            titled = titled || title == "Message";
        if (!titled && ++m_ticks < 100)
            return;
        GList* windows = gtk_window_list_toplevels();
        for (GList* window = windows; window; window = window->next)
            if (GTK_IS_MESSAGE_DIALOG(window->data))
                gtk_dialog_response(GTK_DIALOG(window->data), GTK_RESPONSE_OK);
        g_list_free(windows);
    }

    wxTimer m_timer;
    int m_ticks = 0;
    std::unique_ptr<AllowModalRun> m_allowed;
};

TEST_F(Workspace, MessageBoxesShowTheirCaptionInTheTitleBar)
{
    ASSERT_TRUE(WaitFor([&] { return frame->IsActive(); }));
    const wxString png = MakeImage(wxS("gone.png"), 10, 10);
    browser->SetSelection(png);
    ASSERT_TRUE(wxRemoveFile(png));

    MessageBoxWatcher watcher;
    watcher.Register();
    // "Sorry, the selected image no longer exists."
    RunCommand(wxID_COPY);
    watcher.Unregister();

    EXPECT_TRUE(watcher.shown);
    EXPECT_TRUE(watcher.titled) << "no window titled \"Message\"";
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
};

TEST_F(XpmEditing, EditAndSaveBackToTheFile)
{
    const wxString xpm = MakeImage(wxS("icon.xpm"), 4, 3);
    const std::string original = ReadTextFile(xpm);
    browser->SetSelection(xpm);

    EXPECT_TRUE(Editor()->IsEnabled());
    EXPECT_EQ(Editor()->GetValue().utf8_string(), original);
    EXPECT_FALSE(workspace->GetImageModified());
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(workspace->GetNotebook()->GetSelection(), 0);

    Editor()->AppendText(wxS("/* edited */\n"));
    EXPECT_TRUE(workspace->GetImageModified());
    EXPECT_TRUE(SaveEnabled());

    ASSERT_TRUE(frame->ProcessCommand(wxID_SAVE));
    EXPECT_EQ(ReadTextFile(xpm), original + "/* edited */\n");
    EXPECT_FALSE(SaveEnabled());
}

TEST_F(XpmEditing, OtherSelectionsDiscardUnsavedEdits)
{
    const wxString xpm = MakeImage(wxS("icon.xpm"), 4, 3);
    const std::string original = ReadTextFile(xpm);
    const wxString png = MakeImage(wxS("photo.png"), 4, 3);

    browser->SetSelection(xpm);
    Editor()->AppendText(wxS("lost"));
    browser->SetSelection(png);
    EXPECT_FALSE(Editor()->IsEnabled());
    EXPECT_TRUE(Editor()->GetValue().empty());
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(ReadTextFile(xpm), original);

    // Back to the XPM file: read from disk again.
    browser->SetSelection(xpm);
    EXPECT_EQ(Editor()->GetValue().utf8_string(), original);
    // With nothing selected for editing, saving does nothing.
    SelectFolder();
    EXPECT_FALSE(workspace->SaveXPM());
    EXPECT_EQ(ReadTextFile(xpm), original);
}

TEST_F(XpmEditing, UpperCaseExtensionIsEditedToo)
{
    const wxString xpm = folder + wxS("/SHOUT.XPM");
    ASSERT_TRUE(wxCopyFile(MakeImage(wxS("plain.xpm"), 2, 2), xpm));
    browser->SetSelection(xpm);
    EXPECT_TRUE(Editor()->IsEnabled());
    EXPECT_EQ(workspace->GetXPMFilename(), xpm);
}

TEST_F(XpmEditing, FailedSaveKeepsTheEditsMarkedUnsaved)
{
    const wxString sub = MakeTestDir(wxS("gone"));
    const wxString xpm = MakeImage(wxS("icon.xpm"), 4, 3, sub);
    browser->SetSelection(xpm);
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

// Counts errors and warnings that reach the log while it exists.
class ProblemLogCounter : public wxLog
{
public:
    ProblemLogCounter() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ProblemLogCounter() override { wxLog::SetActiveTarget(m_previous); }

    int count = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
        {
            ++count;
            ADD_FAILURE() << "logged: " << message.utf8_string();
        }
    }

private:
    wxLog* m_previous;
};

// Opens a FIFO for writing if a reader waits on it for more than a few
// seconds, so a program that blocks on the FIFO fails the test instead of
// hanging it.
class FifoReleaser
{
public:
    explicit FifoReleaser(const wxString& fifo)
        : m_thread([this, path = fifo.utf8_string()] {
              const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
              while (!m_stop)
              {
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                  if (std::chrono::steady_clock::now() < deadline)
                      continue;
                  // Without a reader this open fails at once (ENXIO).
                  const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (writer >= 0)
                  {
                      m_released = true;
                      close(writer);
                  }
              }
          })
    {
    }

    ~FifoReleaser() { Stop(); }

    // Whether a reader had to be released.
    bool Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_released;
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

struct XpmFileCase
{
    const char* name;
    // Makes the file at path, in the workspace's folder.
    std::function<void(const wxString& path)> make;
    bool editable;
    bool needsNonRoot;
};

std::ostream& operator<<(std::ostream& out, const XpmFileCase& c)
{
    return out << c.name;
}

class XpmFileKinds : public XpmEditing, public ::testing::WithParamInterface<XpmFileCase>
{
};

TEST_P(XpmFileKinds, OnlyRegularReadableXpmTextIsEdited)
{
    const XpmFileCase& c = GetParam();
    if (c.needsNonRoot && geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads a file of mode 000 all the same";

    const wxString path = folder + wxS("/odd.xpm");
    c.make(path);
    // Another XPM file is being edited when the odd one is selected.
    browser->SetSelection(MakeImage(wxS("before.xpm"), 2, 2));
    ASSERT_TRUE(Editor()->IsEnabled());
    const bool isFifo = c.name == std::string("FIFO");

    ProblemLogCounter problems;
    {
        FifoReleaser releaser(path);
        browser->SetSelection(path);
        if (isFifo)
        {
            EXPECT_FALSE(releaser.Stop()) << "the program waited for a writer on the FIFO";
        }
    }
    ASSERT_EQ(browser->GetSelection(), path);
    EXPECT_EQ(problems.count, 0);

    if (c.editable)
    {
        EXPECT_TRUE(Editor()->IsEnabled());
        EXPECT_EQ(workspace->GetXPMFilename(), path);
        EXPECT_EQ(Editor()->GetValue().utf8_string(), ReadTextFile(path));
    }
    else
    {
        EXPECT_FALSE(Editor()->IsEnabled());
        EXPECT_TRUE(Editor()->GetValue().empty());
        EXPECT_EQ(workspace->GetXPMFilename(), wxString());
        EXPECT_FALSE(workspace->SaveXPM());
    }
    EXPECT_FALSE(SaveEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Workspace, XpmFileKinds,
    ::testing::Values(
        XpmFileCase{"valid XPM",
                    [](const wxString& path) {
                        ASSERT_TRUE(WriteTextFile(path, "  \n/* XPM */\nstatic const char* odd[] = {\n"
                                                        "\"1 1 1 1\",\n\"a c #FF0000\",\n\"a\"};\n"));
                    },
                    true, false},
        XpmFileCase{"FIFO", [](const wxString& path) { ASSERT_EQ(mkfifo(path.fn_str(), 0600), 0); },
                    false, false},
        XpmFileCase{"dangling symlink",
                    [](const wxString& path) {
                        ASSERT_EQ(symlink((path + wxS(".gone")).fn_str(), path.fn_str()), 0);
                    },
                    false, false},
        XpmFileCase{"unreadable file",
                    [](const wxString& path) {
                        ASSERT_TRUE(WriteTextFile(path, "/* XPM */\n"));
                        ASSERT_EQ(chmod(path.fn_str(), 0), 0);
                    },
                    false, true},
        XpmFileCase{"JPEG named .xpm",
                    [](const wxString& path) {
                        ASSERT_TRUE(wxImage(8, 8).SaveFile(path, wxBITMAP_TYPE_JPEG));
                    },
                    false, false},
        XpmFileCase{"XPM header before a NUL byte",
                    [](const wxString& path) {
                        ASSERT_TRUE(WriteTextFile(path, "/* XPM */\nstatic" + std::string(1, '\0') + "\n"));
                    },
                    false, false},
        XpmFileCase{"XPM header before binary bytes",
                    [](const wxString& path) {
                        ASSERT_TRUE(WriteTextFile(path, "/* XPM */\nstatic" + std::string("\0\x01\x02", 3)));
                    },
                    false, false},
        XpmFileCase{"text without the XPM header",
                    [](const wxString& path) { ASSERT_TRUE(WriteTextFile(path, "notes\n")); }, false,
                    false}),
    [](const ::testing::TestParamInfo<XpmFileCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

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
