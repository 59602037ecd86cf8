// The application object: start-up, shut-down and the application folder.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <glib.h>
#include <langinfo.h>
#include <locale.h>

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/appconfig.h"
#include "app/imagewindow.h"
#include "app/mainframe.h"
#include "app/tavolux.h"
#include "filebrowser/browser.h"
#include "filebrowser/browserfactory.h"
#include "filebrowser/previewwindow.h"
#include "support/dialogs.h"
#include "support/logcapture.h"
#include "support/testenv.h"

static void PrintTo(const wxRect& rect, std::ostream* out)
{
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}

namespace {

// Replaces the program's command line, as if started with these words.
void SetCommandLine(const std::vector<const char*>& words)
{
    std::vector<char*> argv;
    for (const char* word : words)
        argv.push_back(const_cast<char*>(word));
    argv.push_back(nullptr);
    wxGetApp().argc = static_cast<int>(words.size());
    wxGetApp().argv.Init(wxGetApp().argc, argv.data());
}

apMainFrame* MainFrame()
{
    return wxDynamicCast(wxGetApp().GetTopWindow(), apMainFrame);
}

// Runs the event loop until the main frame has been closed by the given
// action and destroyed, as when the user closes it: once the window manager
// has shown and focused it (or iconized it), so its geometry has settled.
void RunUntilClosed(std::function<void()> closeAction)
{
    ASSERT_TRUE(WaitUntilActive(MainFrame()));
    wxGetApp().CallAfter(closeAction);
    wxGetApp().OnRun();
}

class AppStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resources = MakeTestDir(wxS("bundle"));
        wxSetEnv(wxS("TAVOLUXDIR"), resources);
    }

    wxString resources;
};

TEST_F(AppStartup, ReadsTheConfigurationBeforeBuildingTheFrame)
{
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "[Windows]\n"
                                                "ShowToolBar=0\n"
                                                "WindowX=40\n"
                                                "WindowY=50\n"
                                                "WindowWidth=520\n"
                                                "WindowHeight=430\n"));
    ASSERT_TRUE(wxGetApp().OnInit());

    apMainFrame* frame = MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetSize(), wxSize(520, 430));
    EXPECT_FALSE(frame->GetToolBar()->IsShown());
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(ID_SHOW_TOOLBAR));
    EXPECT_EQ(wxGetApp().GetAppDir(), resources + wxS("/../Resources"));
    EXPECT_NE(wxGetApp().GetHelpController(), nullptr);
    // The running marker is on disk while the program runs.
    EXPECT_EQ(ReadConfigValue(wxS("Misc/RunningProgram")), wxS("1"));
}

TEST_F(AppStartup, LoadsTheHistoryIntoTheFileMenuAndSavesItAtExit)
{
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "[FileHistory]\n"
                                                "file1=/pics/a.png\n"
                                                "file3=/pics/c.png\n"));
    ASSERT_TRUE(wxGetApp().OnInit());

    // A gap ends the list: only file1 is loaded.
    wxFileHistory* history = wxGetApp().GetFileHistory();
    ASSERT_EQ(history->GetCount(), 1u);
    EXPECT_EQ(history->GetHistoryFile(0), wxS("/pics/a.png"));
    wxMenuItem* entry = MainFrame()->GetMenuBar()->FindItem(wxID_FILE1);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->GetItemLabelText().Find(wxS("a.png")), wxNOT_FOUND);
    EXPECT_EQ(MainFrame()->GetMenuBar()->FindItem(wxID_FILE1 + 1), nullptr);

    RunUntilClosed([] { MainFrame()->Close(); });
    EXPECT_EQ(wxGetApp().OnExit(), 0);

    EXPECT_EQ(ReadConfigValue(wxS("FileHistory/file1")), wxS("/pics/a.png"));
    for (int number = 2; number <= 9; ++number)
        EXPECT_EQ(ReadConfigValue(wxString::Format(wxS("FileHistory/file%d"), number)), wxString()) << "file" << number;
}

TEST_F(AppStartup, ExitStoresFrameAndSettingsAndDropsTheHelpController)
{
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "[Misc]\nRan=4\n"));
    ASSERT_TRUE(wxGetApp().OnInit());

    wxRect atClose;
    RunUntilClosed([&atClose] {
        atClose = MainFrame()->GetRect();
        MainFrame()->ProcessCommand(wxID_EXIT);
    });

    EXPECT_EQ(wxGetApp().GetTopWindow(), nullptr);
    EXPECT_EQ(wxGetApp().GetHelpController(), nullptr);
    // Nothing is written before the application object's own exit step.
    EXPECT_EQ(ReadConfigValue(wxS("Misc/RunningProgram")), wxS("1"));

    EXPECT_EQ(wxGetApp().OnExit(), 0);
    EXPECT_EQ(ReadConfigValue(wxS("Misc/RunningProgram")), wxS("0"));
    EXPECT_EQ(ReadConfigValue(wxS("Misc/Ran")), wxS("5"));
    EXPECT_EQ(ReadConfigValue(wxS("Misc/FrameStatus")), wxS("1"));
    EXPECT_EQ(ReadConfigValue(wxS("Windows/WindowX")), wxString::Format(wxS("%d"), atClose.x));
    EXPECT_EQ(ReadConfigValue(wxS("Windows/WindowY")), wxString::Format(wxS("%d"), atClose.y));
    EXPECT_EQ(ReadConfigValue(wxS("Windows/WindowWidth")), wxString::Format(wxS("%d"), atClose.width));
    EXPECT_EQ(ReadConfigValue(wxS("Windows/WindowHeight")), wxString::Format(wxS("%d"), atClose.height));
}

// Whether child lies wholly inside its parent's client area.
bool InsideParent(wxWindow* child)
{
    return wxRect(child->GetParent()->GetClientSize()).Contains(child->GetRect());
}

// Once the shown frame has settled: whether the browser page shows the
// whole preview pane, large enough for the whole preview and its name, and
// the whole options panel.
void ExpectWholePreviewAndPanel(apMainFrame* frame)
{
    tvImageWindow* workspace = frame->GetImageBrowserWindow();
    wxFileBrowserWindow* browser = workspace->GetBrowserWindow();
    wxFileBrowserPreviewWindow* preview = browser->GetFileBrowserPreviewWindow();
    ASSERT_TRUE(WaitUntilActive(frame));
    ASSERT_TRUE(WaitUntilPlaced(frame, preview));

    // Frame, workspace, notebook, page: each inside the one before.
    for (wxWindow* window = browser->GetParent(); window != frame; window = window->GetParent())
        EXPECT_TRUE(InsideParent(window)) << window->GetClassInfo()->GetClassName();
    EXPECT_TRUE(InsideParent(browser));
    EXPECT_TRUE(InsideParent(preview));
    wxRect picture, name, total;
    preview->DetermineRegions(picture, name, total);
    EXPECT_GE(preview->GetClientSize().x, total.width);
    EXPECT_GE(preview->GetClientSize().y, total.height);

    wxWindow* panel = workspace->GetControlPanel();
    EXPECT_TRUE(InsideParent(panel));
    EXPECT_GE(panel->GetSize().y, panel->GetBestSize().y);
}

struct PicturesCase
{
    const char* name;
    // How the desktop names the pictures folder: in the user-dirs file, in
    // the environment, or not at all.
    bool userDirsFile;
    bool environment;
};

std::ostream& operator<<(std::ostream& out, const PicturesCase& c)
{
    return out << c.name;
}

class AppFirstRun : public AppStartup, public ::testing::WithParamInterface<PicturesCase>
{
};

TEST_P(AppFirstRun, ShowsTheWholePreviewAndOpensThePicturesFolder)
{
    const PicturesCase& c = GetParam();
    // Named as a German desktop names them.
    const wxString pictures = TestHome() + wxS("/Bilder");
    ASSERT_TRUE(wxMkdir(pictures));
    if (c.userDirsFile)
    {
        wxString configHome;
        ASSERT_TRUE(wxGetEnv(wxS("XDG_CONFIG_HOME"), &configHome));
        ASSERT_TRUE(WriteTextFile(configHome + wxS("/user-dirs.dirs"), "# written by xdg-user-dirs-update\n"
                                                                       "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                                       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"));
    }
    if (c.environment)
        wxSetEnv(wxS("XDG_PICTURES_DIR"), pictures);
    ASSERT_FALSE(wxFileExists(ConfigFilePath()));
    ASSERT_TRUE(wxGetApp().OnInit());

    ExpectWholePreviewAndPanel(MainFrame());
    wxFileBrowserWindow* browser = MainFrame()->GetImageBrowserWindow()->GetBrowserWindow();
    EXPECT_EQ(browser->GetDirSelection(), c.userDirsFile || c.environment ? pictures : TestHome());
}

INSTANTIATE_TEST_SUITE_P(AppStartup, AppFirstRun,
                         ::testing::Values(PicturesCase{"userdirsfile", true, false},
                                           PicturesCase{"environment", false, true},
                                           PicturesCase{"nopicturesfolder", false, false}),
                         [](const ::testing::TestParamInfo<PicturesCase>& testCase) { return testCase.param.name; });

TEST_F(AppStartup, DamagedConfigurationStartsWithDefaultsAndKeepsForeignLines)
{
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "\xff\xfe[[garbage\n=\n[Windows]\nWindowWidth=wide\n"
                                                "WindowHeight=\n[Other Program]\nsetting=kept\n[Misc\nRa"));
    ASSERT_TRUE(wxGetApp().OnInit());
    // No size to restore: the frame takes the size of a first run.
    ExpectWholePreviewAndPanel(MainFrame());

    wxRect atClose;
    RunUntilClosed([&atClose] {
        atClose = MainFrame()->GetRect();
        MainFrame()->Close();
    });
    wxGetApp().OnExit();
    EXPECT_EQ(ReadConfigValue(wxS("Other Program/setting")), wxS("kept"));
    EXPECT_EQ(ReadConfigValue(wxS("Windows/WindowWidth")), wxString::Format(wxS("%d"), atClose.width));
}

TEST_F(AppStartup, RestoredSashPositionSurvivesShowingTheFrame)
{
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "[ImageBrowser]\nSashPosition=230\n"));
    ASSERT_TRUE(wxGetApp().OnInit());
    ASSERT_TRUE(WaitUntilActive(MainFrame()));
    wxFileBrowserWindow* browser = MainFrame()->GetImageBrowserWindow()->GetBrowserWindow();
    // Give the window manager time to settle the frame's size.
    WaitFor([&] { return browser->GetSize().x >= 500; });
    EXPECT_EQ(browser->GetSashPosition(), 230);
}

// Whether the item lies within the tree's height.
bool ItemInView(wxTreeCtrl* tree, const wxTreeItemId& id)
{
    wxRect item;
    return id.IsOk() && tree->GetBoundingRect(id, item) && item.y >= 0 && item.GetBottom() < tree->GetClientSize().y;
}

// Whether the tree's selected item lies within the tree's height.
bool SelectionInView(wxTreeCtrl* tree)
{
    return ItemInView(tree, tree->GetSelection());
}

TEST_F(AppStartup, RememberedFolderIsSelectedOpenedAndInView)
{
    const wxString top = MakeTestDir(wxS("a"));
    const wxString deep = top + wxS("/b/c/d/e/f/g");
    for (int index = 0; index < 6; ++index)
        ASSERT_TRUE(WriteTextFile(deep + wxString::Format(wxS("/picture%d.png"), index), "not really"));
    // Folders listed above it, so it lies far down the tree.
    for (int index = 0; index < 60; ++index)
        ASSERT_TRUE(wxMkdir(top + wxString::Format(wxS("/a%02d"), index)));
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "[Files]\nDocumentDir=" + deep.utf8_string() + "\n"));
    ASSERT_TRUE(wxGetApp().OnInit());
    apMainFrame* frame = MainFrame();
    ASSERT_TRUE(WaitUntilActive(frame));

    // The folder itself, opened, not the first file in it.
    wxFileBrowserWindow* browser = frame->GetImageBrowserWindow()->GetBrowserWindow();
    EXPECT_EQ(browser->GetDirSelection(), deep);
    wxTreeCtrl* tree = browser->GetDirCtrl()->GetTreeCtrl();
    EXPECT_TRUE(tree->IsExpanded(tree->GetSelection()));
    EXPECT_TRUE(WaitFor([tree] { return SelectionInView(tree); }));
    // Its files are in sight below it, not hidden under the bottom edge.
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = tree->GetFirstChild(tree->GetSelection(), cookie);
    const wxTreeItemId last = tree->GetLastChild(tree->GetSelection());
    EXPECT_TRUE(WaitFor([&] { return ItemInView(tree, first) && ItemInView(tree, last); }));

    // The window manager may size the frame again after the tree has
    // scrolled: here the tree scrolled while tall, then shrinks.
    frame->SetSize(wxSize(640, 900));
    ASSERT_TRUE(WaitFor([tree] { return tree->GetClientSize().y > 400; }));
    tree->Scroll(0, 0);
    tree->EnsureVisible(tree->GetSelection());
    ASSERT_TRUE(SelectionInView(tree));
    frame->SetSize(wxSize(640, 420));
    ASSERT_TRUE(WaitFor([tree] { return tree->GetClientSize().y < 300; }));
    EXPECT_TRUE(WaitFor([tree] { return SelectionInView(tree); }));
}

TEST_F(AppStartup, DamagedLinesCostNoOtherValue)
{
    const wxString folder = MakeTestDir(wxS("pictures")) + wxString::FromUTF8("/Bilder \xc3\xbcn\xc3\xaf");
    ASSERT_TRUE(WriteTextFile(folder + wxS("/picture.png"), "not really"));
    // Latin-1 text from another editor, in a value the program reads and
    // writes back and on a line it does not know.
    const std::string userName = "UserName=J\xf6rg\n";
    const std::string foreign = "[Other Program]\nnote=caf\xe9 \xff\xfe\n";
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(),
                              "[Misc]\n" + userName + "[Files]\nDocumentDir=" + folder.utf8_string() + "\n" + foreign));
    ASSERT_TRUE(wxGetApp().OnInit());

    // The browser starts in the folder (on the folder or its first file).
    const wxString selected = MainFrame()->GetImageBrowserWindow()->GetBrowserWindow()->GetDirSelection();
    EXPECT_TRUE(selected == folder || wxPathOnly(selected) == folder) << selected;

    RunUntilClosed([] { MainFrame()->Close(); });
    wxGetApp().OnExit();
    const std::string written = ReadTextFile(ConfigFilePath());
    EXPECT_NE(written.find("DocumentDir=" + folder.utf8_string() + "\n"), std::string::npos) << written;
    EXPECT_NE(written.find(userName), std::string::npos) << written;
    EXPECT_NE(written.find(foreign), std::string::npos) << written;
}

TEST_F(AppStartup, LongFolderHistoryLoadsOnlyTheEntriesKept)
{
    std::string content = "[ImageBrowser]\n";
    for (int number = 1; number <= 5000; ++number)
        content += "RecentFolders" + std::to_string(number) + "=/folder" + std::to_string(number) + "\n";
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), content));
    ASSERT_TRUE(wxGetApp().OnInit());

    tvImageWindow* workspace = MainFrame()->GetImageBrowserWindow();
    const wxArrayString& history = workspace->GetFolderHistory();
    wxComboBox* box = wxDynamicCast(workspace->FindWindow(ID_FOLDER_HISTORY), wxComboBox);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(history.size(), 20u);
    ASSERT_EQ(box->GetCount(), 20u);
    for (unsigned index = 0; index < 20; ++index)
    {
        const wxString expected = wxString::Format(wxS("/folder%u"), index + 1);
        EXPECT_EQ(history[index], expected);
        EXPECT_EQ(box->GetString(index), expected);
    }
}

TEST_F(AppStartup, FolderInPlaceOfTheSettingsFileIsReportedOnceAndLeftAlone)
{
    const wxString folder = ConfigFilePath();
    ASSERT_TRUE(WriteTextFile(folder + wxS("/inside.txt"), "mine"));
    const std::set<wxString> homeBefore = FileNamesIn(TestHome());

    LogCapture log;
    ASSERT_TRUE(wxGetApp().OnInit());
    RunUntilClosed([] { MainFrame()->Close(); });
    wxGetApp().OnExit();

    // One message for the whole run, naming the file.
    const std::vector<wxString> errors = log.AtLeast(wxLOG_Error);
    EXPECT_EQ(errors.size(), 1u);
    if (!errors.empty())
    {
        EXPECT_NE(errors.front().Find(folder), wxNOT_FOUND) << errors.front();
    }
    // No temporary files left in the home folder, and the folder as it was.
    EXPECT_EQ(FileNamesIn(TestHome()), homeBefore);
    EXPECT_TRUE(wxDirExists(folder));
    EXPECT_EQ(FileNamesIn(folder), std::set<wxString>{wxS("inside.txt")});
    EXPECT_EQ(ReadTextFile(folder + wxS("/inside.txt")), "mine");
}

// Fails the running test on every warning or critical that GLib, GDK or GTK
// log from now on. GLib takes one log writer per process, set once.
void FailOnToolkitWarnings()
{
    static const bool installed = [] {
        g_log_set_writer_func(
            [](GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
                if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
                {
                    std::string domain, message;
                    for (gsize i = 0; i < count; ++i)
                    {
                        const std::string key = fields[i].key;
                        const char* value = static_cast<const char*>(fields[i].value);
                        if (key == "GLIB_DOMAIN")
                            domain = value;
                        else if (key == "MESSAGE")
                            message = fields[i].length < 0 ? std::string(value) : std::string(value, fields[i].length);
                    }
                    ADD_FAILURE() << domain << ": " << message;
                }
                return g_log_writer_default(level, fields, count, nullptr);
            },
            nullptr, nullptr);
        return true;
    }();
    (void)installed;
}

struct StartCase
{
    const char* name;
    std::string config;
};

std::ostream& operator<<(std::ostream& out, const StartCase& c)
{
    return out << c.name;
}

class AppStartupShowing : public AppStartup, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(AppStartupShowing, ShowsTheFrameWithoutToolkitWarnings)
{
    FailOnToolkitWarnings();
    if (!GetParam().config.empty())
    {
        ASSERT_TRUE(WriteTextFile(ConfigFilePath(), GetParam().config));
    }
    ASSERT_TRUE(wxGetApp().OnInit());

    apMainFrame* frame = MainFrame();
    ASSERT_TRUE(WaitUntilActive(frame));
    // Laid out and painted at its final size.
    EXPECT_TRUE(WaitUntilPlaced(frame, frame->GetImageBrowserWindow()->GetBrowserWindow()));
    RunUntilClosed([frame] { frame->Close(); });
}

INSTANTIATE_TEST_SUITE_P(
    AppStartup, AppStartupShowing,
    ::testing::Values(StartCase{"first run", ""},
                      StartCase{"saved window",
                                "[Windows]\nWindowX=40\nWindowY=50\nWindowWidth=700\nWindowHeight=650\n"},
                      StartCase{"maximized", "[Misc]\nFrameStatus=3\n"}),
    [](const ::testing::TestParamInfo<StartCase>& testCase) {
        std::string name;
        for (const char* p = testCase.param.name; *p; ++p)
            if (*p != ' ')
                name += *p;
        return name;
    });

struct FrameStateCase
{
    int status;
    bool iconized;
    bool maximized;
    // The user iconizes the frame before closing it.
    bool iconizedAtClose;
};

std::ostream& operator<<(std::ostream& out, const FrameStateCase& c)
{
    return out << "status " << c.status << (c.iconizedAtClose ? ", iconized at close" : "");
}

// Each start needs a fresh application object, hence one process per case.
class AppFrameState : public AppStartup, public ::testing::WithParamInterface<FrameStateCase>
{
};

TEST_P(AppFrameState, RestoresTheSavedStateAndStoresOnlyTheNormalRectangle)
{
    const FrameStateCase& c = GetParam();
    const wxRect saved(30, 40, 500, 400);
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), "[Misc]\nFrameStatus=" + std::to_string(c.status) +
                                                    "\n[Windows]\nWindowX=30\nWindowY=40\n"
                                                    "WindowWidth=500\nWindowHeight=400\n"));
    ASSERT_TRUE(wxGetApp().OnInit());
    apMainFrame* frame = MainFrame();

    EXPECT_TRUE(WaitFor([&] { return frame->IsMaximized() == c.maximized && frame->IsIconized() == c.iconized; }))
        << "maximized " << frame->IsMaximized() << ", iconized " << frame->IsIconized();

    wxRect atClose;
    RunUntilClosed([frame, &c, &atClose] {
        if (c.iconizedAtClose)
        {
            frame->Iconize();
            EXPECT_TRUE(WaitFor([frame] { return frame->IsIconized(); }));
        }
        atClose = frame->GetRect();
        frame->Close();
    });

    // Maximized counts before iconized; only a normal frame's rectangle is
    // worth restoring, so a maximized or iconized one leaves the saved one.
    const tvSettings& settings = wxGetApp().GetSettings();
    const int stored = c.maximized ? 3 : c.iconized || c.iconizedAtClose ? 2 : 1;
    EXPECT_EQ(settings.m_frameStatus, stored);
    EXPECT_EQ(settings.m_frameRect, stored == 1 ? atClose : saved);
}

INSTANTIATE_TEST_SUITE_P(AppStartup, AppFrameState,
                         ::testing::Values(FrameStateCase{1, false, false, false},
                                           FrameStateCase{2, true, false, false}, FrameStateCase{3, false, true, false},
                                           FrameStateCase{0, false, false, false},
                                           FrameStateCase{7, false, false, false},
                                           FrameStateCase{1, false, false, true},
                                           FrameStateCase{3, false, true, true}));

struct SavedRectCase
{
    const char* name;
    // Both worked out from the primary display's work area.
    std::function<wxRect(const wxRect& area)> saved;
    std::function<wxRect(const wxRect& area)> expected;
};

std::ostream& operator<<(std::ostream& out, const SavedRectCase& c)
{
    return out << c.name;
}

class AppSavedRect : public AppStartup, public ::testing::WithParamInterface<SavedRectCase>
{
};

TEST_P(AppSavedRect, FrameStartsWhollyOnTheDisplay)
{
    const SavedRectCase& c = GetParam();
    const wxRect area = wxDisplay().GetClientArea();
    const wxRect saved = c.saved(area);
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(), wxString::Format(wxS("[Windows]\nWindowX=%d\nWindowY=%d\n"
                                                                     "WindowWidth=%d\nWindowHeight=%d\n"),
                                                                 saved.x, saved.y, saved.width, saved.height)
                                                    .utf8_string()));
    ASSERT_TRUE(wxGetApp().OnInit());

    // The rectangle the frame was created with, kept for the next save.
    const wxRect expected = c.expected(area);
    EXPECT_EQ(wxGetApp().GetSettings().m_frameRect, expected) << "work area " << ::testing::PrintToString(area);
    // Where it is placed is the window manager's choice, but not off the
    // display, nor at another size.
    apMainFrame* frame = MainFrame();
    EXPECT_TRUE(WaitUntilActive(frame));
    EXPECT_TRUE(WaitFor([&] { return frame->GetSize() == expected.GetSize(); }))
        << "frame at " << ::testing::PrintToString(frame->GetRect());
    EXPECT_TRUE(area.Contains(frame->GetRect())) << "frame at " << ::testing::PrintToString(frame->GetRect());
}

INSTANTIATE_TEST_SUITE_P(
    AppStartup, AppSavedRect,
    ::testing::Values(SavedRectCase{"as saved", [](const wxRect& a) { return wxRect(a.x + 40, a.y + 50, 520, 430); },
                                    [](const wxRect& a) {
                                        return wxRect(a.x + 40, a.y + 50, 520, 430);
                                    }},
                      SavedRectCase{"largest size", [](const wxRect&) { return wxRect(10, 10, INT_MAX, INT_MAX); },
                                    [](const wxRect& a) {
                                        return a;
                                    }},
                      SavedRectCase{"larger than the display",
                                    [](const wxRect& a) { return wxRect(a.x, a.y, 40000, 40000); },
                                    [](const wxRect& a) {
                                        return a;
                                    }},
                      SavedRectCase{"negative position", [](const wxRect&) { return wxRect(-5000, -3000, 520, 430); },
                                    [](const wxRect& a) {
                                        return wxRect(a.x, a.y, 520, 430);
                                    }},
                      SavedRectCase{"far past the bottom right",
                                    [](const wxRect&) { return wxRect(100000, 100000, 520, 430); },
                                    [](const wxRect& a) {
                                        return wxRect(a.GetRight() + 1 - 520, a.GetBottom() + 1 - 430, 520, 430);
                                    }},
                      SavedRectCase{"over the right edge",
                                    [](const wxRect& a) { return wxRect(a.GetRight() - 100, a.y + 50, 520, 430); },
                                    [](const wxRect& a) {
                                        return wxRect(a.GetRight() + 1 - 520, a.y + 50, 520, 430);
                                    }}));

// Whether the environment names a UTF-8 character type; asked without
// touching the process's own locale.
bool EnvironmentIsUtf8()
{
    const locale_t environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (environment == static_cast<locale_t>(0))
        return false;
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, environment), "UTF-8") == 0;
    freelocale(environment);
    return utf8;
}

// The toolkit reads HOME as narrow text in the C library's locale: the
// application takes that locale's character type from the environment, so a
// home folder with an accent holds the settings (not the password file's
// home). Only read here, so that a wrong answer writes nowhere.
TEST(AppConfiguration, IsFoundInAHomeFolderWithAccents)
{
    if (!EnvironmentIsUtf8())
        GTEST_SKIP() << "the environment's locale is not UTF-8, so HOME cannot hold UTF-8 text";
    const wxString home = MakeTestDir(wxString::FromUTF8("J\xc3\xbcrgen"));
    ASSERT_TRUE(WriteTextFile(home + wxS("/.Tavolux"), "[Misc]\nRan=77\n"));
    const std::string testHome(static_cast<const char*>(TestHome().fn_str()));
    ASSERT_EQ(setenv("HOME", home.fn_str(), 1), 0);

    wxString ran;
    tvOpenConfig()->Read(wxS("Misc/Ran"), &ran);
    setenv("HOME", testHome.c_str(), 1);
    EXPECT_EQ(ran, wxS("77"));
}

TEST(AppFolder, IgnoresCommandLineArguments)
{
    SetCommandLine({"/Applications/X/Contents/MacOS/prog", "--bogus", "\"quoted arg\"", "-x", "file.png"});
    ASSERT_TRUE(wxGetApp().OnInit());
    EXPECT_EQ(wxGetApp().GetAppDir(), wxS("/Applications/X/Contents/MacOS/../Resources"));
}

TEST(AppFolder, EmptyVariableFallsBackToTheProgramLocation)
{
    wxSetEnv(wxS("TAVOLUXDIR"), wxEmptyString);
    SetCommandLine({"/opt/tavolux/bin/tavolux"});
    ASSERT_TRUE(wxGetApp().OnInit());
    EXPECT_EQ(wxGetApp().GetAppDir(), wxS("/opt/tavolux/bin/../Resources"));
}

TEST(AppFolder, FullAppPathJoinsWithOneSeparator)
{
    struct Case
    {
        const char* appDir;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/Resources", "a.wav", "/x/Resources/a.wav"},
        {"/x/Resources", "/a.wav", "/x/Resources/a.wav"},
        {"/x/Resources", "", "/x/Resources/"},
        {"/x/", "a.wav", "/x/a.wav"},
        {"/x/", "/a.wav", "/x//a.wav"},
        {"/x/../Resources", "Sounds/a.wav", "/x/../Resources/Sounds/a.wav"},
    };
    for (const Case& c : cases)
    {
        wxGetApp().SetAppDir(c.appDir);
        EXPECT_EQ(wxGetApp().GetFullAppPath(c.name), c.expected) << c.appDir << " + " << c.name;
    }
}

} // namespace
