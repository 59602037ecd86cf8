// The file browser window: selection notifications, plug-in calls, the
// preview cache, ownership, and the panes its factory makes.
#include <functional>

#include <gtest/gtest.h>

#include <wx/cshelp.h>
#include <wx/dirctrl.h>
#include <wx/filefn.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include "filebrowser/browserfactory.h"
#include "browsertesting.h"
#include "filebrowser/previewwindow.h"
#include "support/testenv.h"

namespace {

// Id given to every browser the tests make; each notification is expected to carry it back as its
// event id.
const int kBrowserId = 4321;

// Fixture: each test gets a fresh folder of three files and two empty folders, and a frame whose
// handler records every selection notification; MakeBrowser puts the newest browser in `browser`,
// and tests that make several delete each one before making the next.
class Browser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cache items counted by TestItem::s_alive are checked against exact numbers, so the
        // counter must start at zero for every test.
        TestItem::s_alive = 0;
        // An empty result means the folder could not be made; the assert then stops SetUp, and the
        // test body is skipped.
        dir = MakeTestDir(wxS("browse"));
        ASSERT_FALSE(dir.empty());
        // Each file holds its own name as text; the two .txt files are the ones the tests'
        // plug-ins claim, while c.dat is left for the default plug-in.
        for (const char* name : {"a.txt", "b.txt", "c.dat"})
            ASSERT_TRUE(WriteTextFile(Path(name), name));
        // Folders to move between.
        ASSERT_TRUE(wxMkdir(Path("empty1")));
        ASSERT_TRUE(wxMkdir(Path("empty2")));
        // On the parent: the notification rises like a command event.
        host.frame->Bind(wxEVT_COMMAND_FILE_BROWSER_SELECTION_CHANGED, &Browser::OnNotification, this);
    }

    // Joins with a forward slash, the same way on every platform, so expected paths compare equal
    // as strings with those the browser reports.
    wxString Path(const wxString& name) const { return dir + wxS("/") + name; }

    // The browser, in the frame that collects its notifications.
    wxFileBrowserWindow* MakeBrowser(wxFileBrowserCacheBase* cache = nullptr,
                                     wxFileBrowserWindowFactory* factory = nullptr,
                                     long browserStyle = wxFILE_BROWSER_DEFAULT_STYLE)
    {
        // A null cache makes the browser use one of its own, and a null factory gives the standard
        // panes; the filter "*" with index 0 is what ContainerFactory later expects to receive.
        browser = new wxFileBrowserWindow(host.frame, kBrowserId, wxDefaultPosition, wxSize(600, 400), wxSP_3DSASH,
                                          browserStyle, wxS("*"), 0, cache, factory);
        return browser;
    }

    RecordingPlugin* AddPlugin(const std::string& tag, const wxString& suffix)
    {
        // The plug-in appends its calls to `calls` with `tag` prefixed to each method name, so
        // tests can tell plug-ins apart; `suffix` is the file ending it claims.
        RecordingPlugin* plugin = new RecordingPlugin(&calls, tag, suffix);
        // Plug-ins go to the current `browser`, so MakeBrowser must have been called first.
        browser->AddBrowserPlugin(plugin);
        return plugin;
    }

    // Selects a tree item that carries no data, as another factory's tree may.
    void SelectItemWithoutData()
    {
        wxTreeCtrl* tree = browser->GetDirCtrl()->GetTreeCtrl();
        // The appended node has no item data, so the browser cannot get a path from it; the
        // selection case expects an empty path, no folder flag and no cache item.
        tree->SelectItem(tree->AppendItem(tree->GetRootItem(), wxS("no data")));
    }

    // Converted to a wxImage so PixelAt and AllPixels can read single pixels of the rendered
    // preview.
    wxImage PreviewImage() const { return browser->GetFileBrowserPreviewWindow()->GetPreviewBitmap().ConvertToImage(); }

    // Copies the fields out at once, because the event object does not outlive the handler.
    void OnNotification(wxFileBrowserEvent& event)
    {
        notifications.push_back(
            {event.GetId(), event.IsDir(), event.GetPath(), event.GetCacheItem(), event.GetEventObject()});
        // Lets the event carry on to any other handlers after recording it.
        event.Skip();
    }

    wxString dir;
    std::vector<Notification> notifications;
    std::vector<PluginCall> calls;
    // Before the frame, so that it outlives the browser given it.
    wxFileBrowserCache callerCache;
    TestFrame host;
    wxFileBrowserWindow* browser = nullptr;
};

TEST_F(Browser, NotifiesEachKindOfSelection)
{
    // One selection route with what it should report; hasItem is true only where the .txt plug-in
    // is asked to render, since only then is a cache item made.
    struct Case
    {
        const char* kind;
        std::function<void()> select;
        bool isDir;
        wxString path;
        bool hasItem;
        wxString previewName;
    };
    // Folders given to SetDirSelection report the folder itself, even one holding files; the
    // data-less item reports nothing at all.
    const Case cases[] = {
        {"file", [this] { browser->SetSelection(Path("a.txt")); }, false, Path("a.txt"), true, wxS("a.txt")},
        {"folder", [this] { browser->SetDirSelection(Path("empty1")); }, true, Path("empty1"), false, wxEmptyString},
        {"folder holding files", [this] { browser->SetDirSelection(dir); }, true, dir, false, wxEmptyString},
        // The tree's style takes a folder given to SetSelection on to its first file.
        {"folder given as a selection", [this] { browser->SetSelection(dir); }, false, Path("a.txt"), true,
         wxS("a.txt")},
        {"item without data", [this] { SelectItemWithoutData(); }, false, wxEmptyString, false, wxEmptyString},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Each case gets a new browser; the one from the previous case was deleted at the end of
        // the loop body.
        MakeBrowser();
        AddPlugin("txt", wxS(".txt"))->cacheMode = RecordingPlugin::Cache::CreateIfMissing;
        // The vector outlives each browser, so anything recorded during the previous case is
        // dropped here.
        notifications.clear();

        c.select();

        // Exactly one notification per selection, whatever kind of item was chosen.
        ASSERT_EQ(notifications.size(), 1u);
        const Notification& n = notifications[0];
        EXPECT_EQ(n.id, kBrowserId);
        EXPECT_EQ(n.isDir, c.isDir);
        EXPECT_EQ(n.path, c.path);
        // The notification is sent without an event object.
        EXPECT_EQ(n.eventObject, nullptr);
        if (c.hasItem)
        {
            ASSERT_NE(n.item, nullptr);
            // The pointer in the notification is the very item held by the cache for that path,
            // not a copy.
            EXPECT_EQ(n.item, browser->GetCache()->FindItem(c.path));
        }
        else
            EXPECT_EQ(n.item, nullptr);

        EXPECT_EQ(browser->GetFileBrowserPreviewWindow()->GetPreviewFilename(), c.previewName);
        // Folders and data-less items get the blank, face-coloured preview.
        EXPECT_EQ(AllPixels(PreviewImage(), FaceColour()), !c.hasItem);

        // GetSelection gives a file path only, while GetDirSelection reports the path for files
        // and folders alike; both are empty for the data-less item.
        EXPECT_EQ(browser->GetSelection(), c.isDir ? wxString() : c.path);
        EXPECT_EQ(browser->GetDirSelection(), c.path);

        delete browser;
    }
}

// Traced: a.txt gives select and render; each of the two folders deselects a.txt again, since it
// is still the current file; b.txt deselects a.txt a third time, then selects and renders b.txt.
TEST_F(Browser, DeselectsTheLastFileAtEverySelectionChange)
{
    MakeBrowser();
    AddPlugin("txt", wxS(".txt"));

    browser->SetSelection(Path("a.txt"));
    browser->SetDirSelection(Path("empty1"));
    browser->SetDirSelection(Path("empty2"));
    browser->SetSelection(Path("b.txt"));

    // A folder leaves the last file current, so it is deselected again.
    const std::vector<PluginCall> expected = {
        {"txt:OnSelectFile", Path("a.txt"), {}},   {"txt:RenderPreview", Path("a.txt"), {}},
        {"txt:OnDeselectFile", Path("a.txt"), {}}, {"txt:OnDeselectFile", Path("a.txt"), {}},
        {"txt:OnDeselectFile", Path("a.txt"), {}}, {"txt:OnSelectFile", Path("b.txt"), {}},
        {"txt:RenderPreview", Path("b.txt"), {}},
    };
    EXPECT_EQ(calls, expected);
    // Four selection calls give four notifications, with the folder flag set only for the two
    // folders.
    ASSERT_EQ(notifications.size(), 4u);
    EXPECT_FALSE(notifications[0].isDir);
    EXPECT_TRUE(notifications[1].isDir);
    EXPECT_TRUE(notifications[2].isDir);
    EXPECT_EQ(notifications[3].path, Path("b.txt"));
}

TEST_F(Browser, LaterRegisteredPluginWinsAndTheDefaultTakesTheRest)
{
    // Unclaimed as well: no extension, and an image type with no plug-in.
    ASSERT_TRUE(WriteTextFile(Path("README"), "read me"));
    ASSERT_TRUE(WriteTextFile(Path("photo.png"), "not even a picture"));
    MakeBrowser();
    // Both plug-ins claim .txt; the one added later is the one the browser uses.
    RecordingPlugin* first = AddPlugin("first", wxS(".txt"));
    AddPlugin("second", wxS(".txt"));
    // The red pixel below can come only from `second`, since the blue given here would show if
    // `first` had drawn.
    first->fill = *wxBLUE;

    // The lookup goes by file ending only, so a bare name and a full path find the same plug-in.
    EXPECT_EQ(browser->FindPlugin(Path("a.txt")), browser->FindPlugin(wxS("a.txt")));
    EXPECT_NE(browser->FindPlugin(Path("a.txt")), first);

    browser->SetSelection(Path("a.txt"));
    const std::vector<PluginCall> expected = {{"second:OnSelectFile", Path("a.txt"), {}},
                                              {"second:RenderPreview", Path("a.txt"), {}}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(PixelAt(PreviewImage(), 100, 20), *wxRED);

    // Nobody claims the others: the default plug-in's crossed placeholder.
    calls.clear();
    browser->SetSelection(Path("c.dat"));
    // Switching to c.dat only deselects a.txt; no recording plug-in claims .dat, so nothing is
    // selected or rendered by them.
    const std::vector<PluginCall> deselectOnly = {{"second:OnDeselectFile", Path("a.txt"), {}}};
    EXPECT_EQ(calls, deselectOnly);
    // Files with no extension, or an ending no plug-in claims, all get the same placeholder: text
    // colour in both top corners, face colour at (100, 20).
    for (const char* name : {"c.dat", "README", "photo.png"})
    {
        SCOPED_TRACE(name);
        // The first pass selects c.dat again although it is already current; the checks below hold
        // either way.
        browser->SetSelection(Path(name));
        ASSERT_EQ(browser->GetSelection(), Path(name));
        const wxImage image = PreviewImage();
        EXPECT_EQ(PixelAt(image, 0, 0), TextColour());
        EXPECT_EQ(PixelAt(image, 199, 0), TextColour());
        EXPECT_EQ(PixelAt(image, 100, 20), FaceColour());
        EXPECT_EQ(browser->GetFileBrowserPreviewWindow()->GetPreviewFilename(), wxString::FromUTF8(name));
        ASSERT_FALSE(notifications.empty());
        EXPECT_EQ(notifications.back().path, Path(name));
        // The default plug-in gives the notification no cache item.
        EXPECT_EQ(notifications.back().item, nullptr);
    }
}

TEST_F(Browser, AfterClearEveryFileGetsABlankPreview)
{
    MakeBrowser(&callerCache);
    AddPlugin("txt", wxS(".txt"));
    // Clear removes the default plug-in along with the added one, so neither a .txt nor a .dat
    // file finds a plug-in afterwards.
    browser->Clear();

    EXPECT_EQ(browser->FindPlugin(Path("a.txt")), nullptr);
    EXPECT_EQ(browser->FindPlugin(Path("c.dat")), nullptr);
    // A cache the caller supplied is left in place.
    EXPECT_EQ(browser->GetCache(), &callerCache);

    browser->SetSelection(Path("a.txt"));
    // With no plug-in at all, no plug-in method is called, yet the notification is still sent and
    // the preview left blank.
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_FALSE(notifications[0].isDir);
    EXPECT_EQ(notifications[0].path, Path("a.txt"));
    EXPECT_EQ(notifications[0].item, nullptr);
    EXPECT_TRUE(AllPixels(PreviewImage(), FaceColour()));
    EXPECT_EQ(browser->GetFileBrowserPreviewWindow()->GetPreviewFilename(), wxString());
}

// Counts its own destruction.
class CountedFactory : public wxFileBrowserWindowFactory
{
public:
    // The counter lets a test see whether, and how often, the browser deleted its factory.
    explicit CountedFactory(int* deleted) : m_deleted(deleted) {}
    ~CountedFactory() override { ++*m_deleted; }

private:
    int* m_deleted;
};

// The browser deletes the factory it was given but leaves a caller's cache and its items alive and
// findable.
TEST_F(Browser, CallerCacheOutlivesTheWindowWhichDeletesItsFactory)
{
    int factoriesDeleted = 0;
    MakeBrowser(&callerCache, new CountedFactory(&factoriesDeleted));
    AddPlugin("txt", wxS(".txt"))->cacheMode = RecordingPlugin::Cache::CreateIfMissing;
    browser->SetSelection(Path("a.txt"));
    // One item, made by the plug-in when a.txt was rendered.
    ASSERT_EQ(TestItem::s_alive, 1);

    delete browser;

    EXPECT_EQ(factoriesDeleted, 1);
    EXPECT_EQ(TestItem::s_alive, 1);
    wxFileBrowserCacheItem* item = callerCache.FindItem(Path("a.txt"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetFilename(), Path("a.txt"));
}

// When the browser made its own cache, deleting the window destroys that cache and both items in
// it.
TEST_F(Browser, OwnCacheIsDeletedWithTheWindow)
{
    MakeBrowser();
    ASSERT_NE(browser->GetCache(), nullptr);
    AddPlugin("txt", wxS(".txt"))->cacheMode = RecordingPlugin::Cache::CreateIfMissing;
    browser->SetSelection(Path("a.txt"));
    browser->SetSelection(Path("b.txt"));
    ASSERT_EQ(TestItem::s_alive, 2);

    delete browser;

    EXPECT_EQ(TestItem::s_alive, 0);
}

// Two-step construction lets the tree handler be bound before Create, so selections made while the
// tree is being built are counted.
TEST_F(Browser, NoNotificationWhileCreateBuildsTheTree)
{
    int treeSelections = 0;
    browser = new wxFileBrowserWindow;
    browser->Bind(wxEVT_TREE_SEL_CHANGED, [&](wxTreeEvent& event) {
        ++treeSelections;
        event.Skip();
    });

    // Splitter style 0 here; the browser style lets the tree list files.
    ASSERT_TRUE(browser->Create(host.frame, kBrowserId, wxDefaultPosition, wxSize(600, 400), 0,
                                wxFILE_BROWSER_DEFAULT_STYLE, wxS("*"), 0));

    // The tree did select its first item, and the browser heard of it.
    EXPECT_TRUE(browser->GetDirCtrl()->GetTreeCtrl()->GetSelection().IsOk());
    // The tree did send selection events during Create, yet none became a notification.
    EXPECT_GT(treeSelections, 0);
    EXPECT_TRUE(notifications.empty());

    // Once created, a tree selection is passed on.
    browser->SetDirSelection(Path("empty1"));
    // After Create a tree selection is passed on as one notification.
    EXPECT_EQ(notifications.size(), 1u);
}

// The tree reads a folder once; a file written later cannot be selected until RefreshDir reads
// that folder again.
TEST_F(Browser, RefreshDirListsAFileWrittenAfterTheFolderWasRead)
{
    MakeBrowser();
    browser->SetSelection(Path("a.txt"));
    wxTreeCtrl* tree = browser->GetDirCtrl()->GetTreeCtrl();
    // The parent of the a.txt node is the test folder's node, the one refreshed below.
    const wxTreeItemId folder = tree->GetItemParent(tree->GetSelection());
    ASSERT_TRUE(folder.IsOk());

    ASSERT_TRUE(WriteTextFile(Path("new.txt"), "new"));
    browser->SetSelection(Path("new.txt"));
    EXPECT_NE(browser->GetSelection(), Path("new.txt")) << "the tree read the folder again by itself";

    browser->GetDirCtrl()->RefreshDir(folder);
    // Cleared so that back() below can only be the notification from the selection after the
    // refresh.
    notifications.clear();
    browser->SetSelection(Path("new.txt"));

    EXPECT_EQ(browser->GetSelection(), Path("new.txt"));
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications.back().path, Path("new.txt"));
}

// Traced: a.txt and b.txt are each seen first with no cached item (nullptr); on the third call
// a.txt's item from the first call is handed to the plug-in and reused.
TEST_F(Browser, NewItemFromThePluginGoesIntoTheCache)
{
    MakeBrowser();
    RecordingPlugin* plugin = AddPlugin("txt", wxS(".txt"));
    plugin->cacheMode = RecordingPlugin::Cache::CreateIfMissing;

    browser->SetSelection(Path("a.txt"));
    browser->SetSelection(Path("b.txt"));
    browser->SetSelection(Path("a.txt"));

    // The second time round a.txt's item is found and handed back.
    ASSERT_EQ(plugin->itemsGiven.size(), 3u);
    EXPECT_EQ(plugin->itemsGiven[0], nullptr);
    EXPECT_EQ(plugin->itemsGiven[1], nullptr);
    ASSERT_EQ(notifications.size(), 3u);
    wxFileBrowserCacheItem* first = notifications[0].item;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetFilename(), Path("a.txt"));
    EXPECT_EQ(plugin->itemsGiven[2], first);
    EXPECT_EQ(notifications[2].item, first);
    EXPECT_EQ(browser->GetCache()->FindItem(Path("a.txt")), first);
    // One item per file: reselecting a.txt made no second item.
    EXPECT_EQ(TestItem::s_alive, 2);
}

// A plug-in that makes a new item every time: the cache keeps the newest for a.txt and deletes the
// one it replaced.
TEST_F(Browser, ReplacedItemTakesTheOldOnesPlaceInTheCache)
{
    MakeBrowser();
    AddPlugin("txt", wxS(".txt"))->cacheMode = RecordingPlugin::Cache::AlwaysNew;

    browser->SetSelection(Path("a.txt"));
    browser->SetSelection(Path("b.txt"));
    browser->SetSelection(Path("a.txt"));

    ASSERT_EQ(notifications.size(), 3u);
    wxFileBrowserCacheItem* replacement = notifications[2].item;
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(browser->GetCache()->FindItem(Path("a.txt")), replacement);
    // The first item of a.txt was deleted: one item per file is alive.
    EXPECT_EQ(TestItem::s_alive, 2);
}

// A render that reports failure leaves a blank preview with no file name, yet the selection is
// still notified.
TEST_F(Browser, FailedRenderingLeavesABlankPreviewAndStillNotifies)
{
    MakeBrowser();
    RecordingPlugin* plugin = AddPlugin("txt", wxS(".txt"));
    plugin->renderResult = false;
    plugin->cacheMode = RecordingPlugin::Cache::CreateIfMissing;

    browser->SetSelection(Path("a.txt"));

    ASSERT_EQ(plugin->itemsGiven.size(), 1u);
    EXPECT_TRUE(AllPixels(PreviewImage(), FaceColour()));
    EXPECT_EQ(browser->GetFileBrowserPreviewWindow()->GetPreviewFilename(), wxString());
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_FALSE(notifications[0].isDir);
    EXPECT_EQ(notifications[0].path, Path("a.txt"));
    // The item of a failed rendering is neither cached nor leaked.
    EXPECT_EQ(browser->GetCache()->FindItem(Path("a.txt")), nullptr);
    EXPECT_EQ(notifications[0].item, nullptr);
    // The plug-in's item was made but neither cached nor kept, so no item is alive.
    EXPECT_EQ(TestItem::s_alive, 0);
}

// The tree always gets a sunken border, 3D internals and first-item selection; it lists folders
// only without SHOW_FILES, and adds a filter choice with SHOW_FILTER.
TEST_F(Browser, TreeStyleFollowsTheBrowserStyle)
{
    struct Case
    {
        long browserStyle;
        long treeStyle;
        bool listsFiles;
        bool hasFilterChoice;
    };
    const Case cases[] = {
        {wxFILE_BROWSER_DEFAULT_STYLE, wxBORDER_SUNKEN | wxDIRCTRL_3D_INTERNAL | wxDIRCTRL_SELECT_FIRST, true, false},
        {0, wxBORDER_SUNKEN | wxDIRCTRL_3D_INTERNAL | wxDIRCTRL_SELECT_FIRST | wxDIRCTRL_DIR_ONLY, false, false},
        {wxFILE_BROWSER_SHOW_FILES | wxFILE_BROWSER_SHOW_FILTER,
         wxBORDER_SUNKEN | wxDIRCTRL_3D_INTERNAL | wxDIRCTRL_SELECT_FIRST | wxDIRCTRL_SHOW_FILTERS, true, true},
    };
    for (const Case& c : cases)
    {
        // Shown in hex so the style bits in a failure message read directly.
        SCOPED_TRACE(testing::Message() << "browser style 0x" << std::hex << c.browserStyle);
        MakeBrowser(nullptr, nullptr, c.browserStyle);
        wxFileBrowserDirCtrl* tree = browser->GetDirCtrl();
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(browser->GetBrowserStyle(), c.browserStyle);
        EXPECT_EQ(tree->GetWindowStyleFlag(), c.treeStyle);
        EXPECT_EQ(tree->GetFilterListCtrl() != nullptr, c.hasFilterChoice);

        browser->SetSelection(Path("a.txt"));
        // With folders only, a file path cannot be selected, so the selection stays empty.
        EXPECT_EQ(browser->GetSelection(), c.listsFiles ? Path("a.txt") : wxString());
        delete browser;
    }
}

TEST_F(Browser, CreateSplitsTreeAndPreviewSideBySide)
{
    delete wxHelpProvider::Set(new wxSimpleHelpProvider);
    MakeBrowser();
    wxFileBrowserDirCtrl* tree = browser->GetDirCtrl();
    wxFileBrowserPreviewWindow* preview = browser->GetFileBrowserPreviewWindow();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(preview, nullptr);

    EXPECT_TRUE(browser->IsSplit());
    EXPECT_EQ(browser->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(browser->GetWindow1(), tree);
    EXPECT_EQ(browser->GetWindow2(), preview);
    // With the 600-wide window made by MakeBrowser the sash sits at 200, and each file preview is
    // 200 by 200.
    EXPECT_EQ(browser->GetSashPosition(), 200);

    EXPECT_EQ(tree->GetId(), wxID_FILEBROWSER_DIRCTRL);
    EXPECT_EQ(tree->GetName(), wxS("treeCtrl"));
    EXPECT_EQ(preview->GetId(), wxID_FILEBROWSER_PREVIEW);
    EXPECT_EQ(preview->GetName(), wxS("fileBrowserPreviewWindow"));
    EXPECT_EQ(tree->GetHelpText(), wxS("Shows files and folders."));
    EXPECT_EQ(preview->GetHelpText(), wxS("Shows a preview of the selected file."));
    EXPECT_EQ(browser->GetSingleFilePreviewSize(), wxSize(200, 200));
    delete wxHelpProvider::Set(nullptr);
}

// Puts the preview in a panel of its own and records what it was asked.
class ContainerFactory : public wxFileBrowserWindowFactory
{
public:
    // One factory call: which pane was asked for, its parent and the browser style passed to it.
    struct Request
    {
        std::string what;
        wxWindow* parent;
        long browserStyle;
    };

    explicit ContainerFactory(std::vector<Request>* requests) : m_requests(requests) {}

    // Records the call and the filter arguments, then lets the base class build the standard tree.
    wxFileBrowserDirCtrl* CreateDirWindow(wxWindow* parent, long browserStyle, const wxString& filter,
                                          int filterIndex) override
    {
        m_requests->push_back({"dir", parent, browserStyle});
        filterSeen = filter;
        filterIndexSeen = filterIndex;
        return wxFileBrowserWindowFactory::CreateDirWindow(parent, browserStyle, filter, filterIndex);
    }
    wxFileBrowserPreviewWindow* CreatePreviewWindow(wxWindow* parent, long browserStyle) override
    {
        m_requests->push_back({"preview", parent, browserStyle});
        return wxFileBrowserWindowFactory::CreatePreviewWindow(parent, browserStyle);
    }
    // Only the container is made here; the browser then asks for the preview with this panel as
    // its parent.
    wxWindow* CreatePreviewContainerWindow(wxWindow* parent, long browserStyle) override
    {
        m_requests->push_back({"container", parent, browserStyle});
        panel = new wxPanel(parent);
        return panel;
    }

    wxPanel* panel = nullptr;
    wxString filterSeen;
    // -1 until CreateDirWindow runs, so the check for 0 shows a real value was passed.
    int filterIndexSeen = -1;

private:
    std::vector<Request>* m_requests;
};

// The factory is asked for the tree, then the container, then the preview; the tree and container
// get the browser as parent, and the preview gets the panel.
TEST_F(Browser, FactoryContainerHoldsThePreviewAsTheRightPane)
{
    std::vector<ContainerFactory::Request> requests;
    ContainerFactory* factory = new ContainerFactory(&requests);
    // This style value is only checked to arrive unchanged at all three factory calls.
    MakeBrowser(nullptr, factory, 0x0F00);

    ASSERT_NE(factory->panel, nullptr);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].what, "dir");
    EXPECT_EQ(requests[0].parent, browser);
    EXPECT_EQ(requests[1].what, "container");
    EXPECT_EQ(requests[1].parent, browser);
    EXPECT_EQ(requests[2].what, "preview");
    EXPECT_EQ(requests[2].parent, factory->panel);
    for (const ContainerFactory::Request& request : requests)
        EXPECT_EQ(request.browserStyle, 0x0F00) << request.what;
    // The filter and index given to the browser reach the tree factory unchanged.
    EXPECT_EQ(factory->filterSeen, wxS("*"));
    EXPECT_EQ(factory->filterIndexSeen, 0);

    EXPECT_EQ(browser->GetFileBrowserPreviewWindow()->GetParent(), factory->panel);
    // The splitter's right pane is the panel, not the preview window itself.
    EXPECT_EQ(browser->GetWindow2(), factory->panel);

    // The preview still works from inside the panel.
    browser->SetSelection(Path("c.dat"));
    // c.dat still gets the default placeholder, drawn in the preview inside the panel.
    EXPECT_EQ(PixelAt(PreviewImage(), 0, 0), TextColour());
}

} // namespace
