// Previews made on worker threads: the newest selection wins, the notification
// comes once the preview is cached, stale results are never drawn, and the
// browser can go while a preview is being made.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "browsertesting.h"
#include "filebrowser/browseimage.h"
#include "engine/taskcontrol.h"
#include "filebrowser/preparedpreview.h"
#include "filebrowser/previewwindow.h"
#include "support/testenv.h"

namespace {

// Holds the workers until the test opens it, and tells what they saw.
class Gate
{
public:
    // Closed again, with nothing seen.
    void Reset()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
        m_started.clear();
        m_cancelled.clear();
    }

    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

    // Jobs that pay no heed to cancellation, as a decoder that never looks
    // up: they wait for the gate alone.
    void SetStubborn(bool stubborn)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stubborn = stubborn;
    }

    // On a worker: waits until the gate opens or the job is cancelled;
    // whether it opened.
    bool Pass(const wxString& path, const tvTaskControl& control)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_started[path];
        m_changed.notify_all();
        while (!m_open && (m_stubborn || !control.IsCancelled()))
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        if (!m_open)
            ++m_cancelled[path];
        return m_open;
    }

    int Started(const wxString& path) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_started.find(path);
        return found == m_started.end() ? 0 : found->second;
    }

    int Cancelled(const wxString& path) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_cancelled.find(path);
        return found == m_cancelled.end() ? 0 : found->second;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_stubborn = false;
    std::map<wxString, int> m_started;
    std::map<wxString, int> m_cancelled;
};

// Previews ".pic" files, text files naming a colour, in the background: the
// worker reads the colour behind the gate; the preview is filled with it.
class ColourPlugin : public wxFileBrowserPlugin
{
public:
    explicit ColourPlugin(Gate* gate) : m_gate(gate) {}

    // A ".pic" file holding plain text is no picture.
    bool RecogniseFileType(wxFileBrowserWindow*, const wxString& filename) const override
    {
        wxString text;
        wxFFile file;
        return filename.EndsWith(wxS(".pic")) &&
               !(file.Open(filename) && file.ReadAll(&text) && text.StartsWith(wxS("text:")));
    }

    bool CanPrepareInBackground() const override { return true; }

    bool HasCurrentPreview(const wxFileBrowserCacheItem* item) const override
    {
        return item && item->IsCacheUpToDate();
    }

    void PreparePreview(tvPreparedPreview& preview, tvTaskControl& control) const override
    {
        if (!m_gate->Pass(preview.path, control))
            return;
        wxString name;
        wxFFile file;
        preview.prepared = wxFileExists(preview.path) && file.Open(preview.path) && file.ReadAll(&name);
        const wxColour colour(name.Strip(wxString::both));
        if (!preview.prepared || !colour.IsOk())
            return;
        preview.image = wxImage(1, 1);
        preview.image.SetRGB(0, 0, colour.Red(), colour.Green(), colour.Blue());
        preview.originalSize = wxSize(1, 1);
    }

    wxFileBrowserCacheItem* MakeCacheItem(const tvPreparedPreview& preview) override
    {
        if (!preview.prepared)
            return nullptr;
        auto* item = new wxFileBrowserCacheItemImage;
        item->SetFilename(preview.path);
        item->SetImage(preview.image);
        item->SetOriginalSize(preview.originalSize);
        item->SetModifiedTime(preview.modified);
        return item;
    }

    bool RenderPreview(wxFileBrowserWindow*, const wxString&, wxDC& dc, const wxRect&,
                       wxFileBrowserCacheItem** item) override
    {
        const auto* entry = item ? wxDynamicCast(*item, wxFileBrowserCacheItemImage) : nullptr;
        if (!entry || !entry->GetImage().IsOk())
            return false;
        dc.SetBackground(wxBrush(PixelAt(entry->GetImage(), 0, 0)));
        dc.Clear();
        return true;
    }

private:
    Gate* m_gate;
};

class BackgroundPreviews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = MakeTestDir(wxS("background"));
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(WriteTextFile(Path("a.pic"), "red"));
        ASSERT_TRUE(WriteTextFile(Path("b.pic"), "blue"));
        ASSERT_TRUE(wxMkdir(Path("folder")));
        host.frame->Bind(wxEVT_COMMAND_FILE_BROWSER_SELECTION_CHANGED, &BackgroundPreviews::OnNotification, this);
        browser = new wxFileBrowserWindow(host.frame, wxID_ANY, wxDefaultPosition, wxSize(600, 400), wxSP_3DSASH,
                                          wxFILE_BROWSER_DEFAULT_STYLE, wxS("*"), 0);
        browser->AddBrowserPlugin(new ColourPlugin(&gate));
    }

    // Nothing left running behind the gate when the browser goes.
    void TearDown() override { gate.Open(); }

    wxString Path(const char* name) const { return dir + wxS("/") + name; }

    void OnNotification(wxFileBrowserEvent& event)
    {
        // What the browser holds at the moment it tells.
        const wxFileBrowserCacheItem* cached = browser->GetCache()->FindItem(event.GetPath());
        notifications.push_back(
            {event.GetPath(), event.GetCacheItem(), cached == event.GetCacheItem(), PreviewColour()});
        event.Skip();
    }

    wxColour PreviewColour() const
    {
        const wxImage preview = browser->GetFileBrowserPreviewWindow()->GetPreviewBitmap().ConvertToImage();
        return PixelAt(preview, preview.GetWidth() / 2, preview.GetHeight() / 2);
    }

    bool WaitForStart(const wxString& path)
    {
        return WaitFor([&] { return gate.Started(path) > 0; });
    }

    struct Heard
    {
        wxString path;
        wxFileBrowserCacheItem* item;
        bool itemIsTheCachedOne;
        wxColour preview;
    };

    wxString dir;
    Gate gate;
    std::vector<Heard> notifications;
    TestFrame host;
    wxFileBrowserWindow* browser = nullptr;
};

TEST_F(BackgroundPreviews, NotifyOnlyOnceThePreviewIsCachedAndDrawn)
{
    browser->SetSelection(Path("a.pic"));
    ASSERT_TRUE(WaitForStart(Path("a.pic")));

    // While it is read: a blank preview, nothing told, the file selected.
    EXPECT_TRUE(browser->IsPreviewPending());
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(PreviewColour(), FaceColour());
    EXPECT_EQ(browser->GetSelection(), Path("a.pic"));

    gate.Open();
    ASSERT_TRUE(WaitFor([&] { return !notifications.empty(); }));
    EXPECT_FALSE(browser->IsPreviewPending());
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].path, Path("a.pic"));
    ASSERT_NE(notifications[0].item, nullptr);
    EXPECT_TRUE(notifications[0].itemIsTheCachedOne);
    EXPECT_EQ(notifications[0].preview, *wxRED);

    // Back again: a cache hit, told at once without a worker.
    browser->SetSelection(Path("b.pic"));
    ASSERT_TRUE(WaitFor([&] { return notifications.size() == 2; }));
    browser->SetSelection(Path("a.pic"));
    EXPECT_FALSE(browser->IsPreviewPending());
    ASSERT_EQ(notifications.size(), 3u);
    EXPECT_EQ(notifications[2].preview, *wxRED);
    EXPECT_EQ(gate.Started(Path("a.pic")), 1);
}

// Holding a key down: each newer selection cancels the one before, which
// never tells the client of itself.
TEST_F(BackgroundPreviews, NewerSelectionCancelsTheOlderAndOnlyItTells)
{
    const struct
    {
        const char* then;
        bool isFile;
    } cases[] = {{"b.pic", true}, {"folder", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.then);
        ASSERT_TRUE(WaitFor([&] { return browser->IsLoaderIdle(); }));
        browser->GetCache()->ClearCache();
        gate.Reset();
        notifications.clear();

        browser->SetSelection(Path("a.pic"));
        ASSERT_TRUE(WaitForStart(Path("a.pic")));
        if (c.isFile)
            browser->SetSelection(Path(c.then));
        else
            browser->SetDirSelection(Path(c.then));
        ASSERT_TRUE(WaitFor([&] { return gate.Cancelled(Path("a.pic")) == 1; }));

        gate.Open();
        ASSERT_TRUE(WaitFor([&] { return browser->IsLoaderIdle() && !notifications.empty(); }));
        ASSERT_EQ(notifications.size(), 1u);
        EXPECT_EQ(notifications[0].path, Path(c.then));
        EXPECT_EQ(notifications[0].preview, c.isFile ? *wxBLUE : FaceColour());
    }
}

// A selection the user comes back to, or stays on, always gets its preview
// and its one notification, however the jobs before it ended: a job that
// was cancelled but is still running (a decoder that never looks at the
// control) stands for nothing, and a file that stopped being a picture
// while it was read is shown as what it is now.
TEST_F(BackgroundPreviews, EverySelectionTheUserStaysOnIsToldExactlyOnce)
{
    ASSERT_TRUE(WriteTextFile(Path("c.pic"), "green"));
    const struct
    {
        const char* what;
        std::function<void()> steps;
        const char* last;
        // Unset: the placeholder for files that are no pictures.
        std::optional<wxColour> shown;
    } cases[] = {
        {"a, b, a",
         [&] {
             browser->SetSelection(Path("a.pic"));
             ASSERT_TRUE(WaitForStart(Path("a.pic")));
             browser->SetSelection(Path("b.pic"));
             ASSERT_TRUE(WaitForStart(Path("b.pic")));
             browser->SetSelection(Path("a.pic"));
         },
         "a.pic", *wxRED},
        {"folder, a, folder, a",
         [&] {
             browser->SetDirSelection(Path("folder"));
             browser->SetSelection(Path("a.pic"));
             ASSERT_TRUE(WaitForStart(Path("a.pic")));
             browser->SetDirSelection(Path("folder"));
             browser->SetSelection(Path("a.pic"));
         },
         "a.pic", *wxRED},
        {"rewritten as text while read",
         [&] {
             browser->SetSelection(Path("c.pic"));
             ASSERT_TRUE(WaitForStart(Path("c.pic")));
             ASSERT_TRUE(WriteTextFile(Path("c.pic"), "text: no longer a picture"));
         },
         "c.pic", std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WaitFor([&] { return browser->IsLoaderIdle(); }));
        browser->GetCache()->ClearCache();
        gate.Reset();
        gate.SetStubborn(true);
        notifications.clear();

        c.steps();
        gate.Open();
        ASSERT_TRUE(WaitFor([&] { return browser->IsLoaderIdle(); }));
        wxYield();

        int told = 0;
        for (const Heard& heard : notifications)
            told += heard.path == Path(c.last);
        EXPECT_EQ(told, 1);
        ASSERT_FALSE(notifications.empty());
        EXPECT_EQ(notifications.back().path, Path(c.last));
        EXPECT_FALSE(browser->IsPreviewPending());
        if (c.shown)
            EXPECT_EQ(PreviewColour(), *c.shown);
        else
            EXPECT_EQ(notifications.back().item, nullptr);
    }
    gate.SetStubborn(false);
}

// A file that changes or goes while it is read is never shown as it was:
// it is read again, and the client hears of what is there now.
TEST_F(BackgroundPreviews, FileChangedOrGoneWhileReadIsNeverShownStale)
{
    const struct
    {
        const char* what;
        std::function<void(const wxString& path)> change;
        wxColour shown;
        bool hasItem;
    } cases[] = {
        {"rewritten",
         [](const wxString& path) {
             ASSERT_TRUE(WriteTextFile(path, "blue"));
             const wxDateTime later = wxDateTime::Now() + wxTimeSpan::Minutes(5);
             ASSERT_TRUE(wxFileName(path).SetTimes(nullptr, &later, nullptr));
         },
         *wxBLUE, true},
        {"removed", [](const wxString& path) { ASSERT_TRUE(wxRemoveFile(path)); }, FaceColour(), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        gate.Reset();
        notifications.clear();
        const wxString path = Path("a.pic");
        ASSERT_TRUE(WriteTextFile(path, "red"));
        browser->GetCache()->ClearCache();

        browser->SetSelection(path);
        ASSERT_TRUE(WaitForStart(path));
        c.change(path);
        gate.Open();

        ASSERT_TRUE(WaitFor([&] { return !notifications.empty(); }));
        ASSERT_EQ(notifications.size(), 1u);
        EXPECT_EQ(notifications[0].path, path);
        EXPECT_EQ(notifications[0].preview, c.shown);
        EXPECT_EQ(notifications[0].item != nullptr, c.hasItem);
        // Read once as it was, and once more as it is.
        EXPECT_EQ(gate.Started(path), 2);
        browser->SetSelection(Path("b.pic"));
        ASSERT_TRUE(WaitFor([&] { return browser->IsLoaderIdle() && notifications.size() == 2; }));
    }
}

// Closing the window while a preview is being made cancels it and waits for
// the worker: no hang, and nothing arrives for a browser that is gone.
TEST_F(BackgroundPreviews, ClosingWhileAPreviewIsMadeCancelsIt)
{
    browser->SetSelection(Path("a.pic"));
    ASSERT_TRUE(WaitForStart(Path("a.pic")));

    browser->Destroy();
    browser = nullptr;

    EXPECT_EQ(gate.Cancelled(Path("a.pic")), 1);
    wxTheApp->ProcessPendingEvents();
    wxYield();
    EXPECT_TRUE(notifications.empty());
}

// Once a preview is drawn its neighbours in the tree are prepared: stepping
// onto one draws it at once from the cache, reading nothing. The file's
// content is swapped behind an unchanged modification time to show it.
TEST_F(BackgroundPreviews, NeighboursArePreparedSoSteppingReadsNothing)
{
    EnsureImageHandlers();
    browser->AddBrowserPlugin(new wxFileBrowserPluginImage);
    const wxString first = Path("folder/1.png"), second = Path("folder/2.png");
    auto save = [](const wxString& path, const wxColour& colour) {
        wxImage image(40, 30);
        image.SetRGB(wxRect(0, 0, 40, 30), colour.Red(), colour.Green(), colour.Blue());
        return image.SaveFile(path, wxBITMAP_TYPE_PNG);
    };
    ASSERT_TRUE(save(first, *wxRED));
    ASSERT_TRUE(save(second, *wxBLUE));
    ASSERT_TRUE(save(Path("folder/3.png"), *wxRED));

    browser->SetSelection(first);
    ASSERT_TRUE(WaitFor([&] { return !notifications.empty() && browser->IsLoaderIdle(); }));
    ASSERT_NE(browser->GetCache()->FindItem(second), nullptr) << "the next file was not prepared";

    wxDateTime modified;
    ASSERT_TRUE(wxFileName(second).GetTimes(nullptr, &modified, nullptr));
    ASSERT_TRUE(save(second, *wxGREEN));
    ASSERT_TRUE(wxFileName(second).SetTimes(nullptr, &modified, nullptr));

    browser->SetSelection(second);
    EXPECT_FALSE(browser->IsPreviewPending());
    ASSERT_EQ(notifications.size(), 2u);
    EXPECT_EQ(notifications[1].path, second);
    EXPECT_TRUE(notifications[1].itemIsTheCachedOne);
    EXPECT_EQ(notifications[1].preview, *wxBLUE);
}

// The item a notification carries stays in the cache until the next
// selection change, however many neighbours are prepared meanwhile: here
// the cache holds two entries, and preparing the selection's two
// neighbours would push its own entry out.
TEST_F(BackgroundPreviews, TheNotifiedItemStaysValidWhileNeighboursArePrepared)
{
    class TwoEntryCache : public wxFileBrowserCache
    {
    public:
        TwoEntryCache() { m_maxCount = 1; }
    };
    TwoEntryCache cache;
    browser->Destroy();
    browser = new wxFileBrowserWindow(host.frame, wxID_ANY, wxDefaultPosition, wxSize(600, 400), wxSP_3DSASH,
                                      wxFILE_BROWSER_DEFAULT_STYLE, wxS("*"), 0, &cache);
    browser->AddBrowserPlugin(new ColourPlugin(&gate));
    gate.Open();
    for (const char* name : {"folder/1.pic", "folder/2.pic", "folder/3.pic"})
        ASSERT_TRUE(WriteTextFile(Path(name), "red"));

    browser->SetSelection(Path("folder/2.pic"));
    ASSERT_TRUE(WaitFor([&] { return !notifications.empty() && browser->IsLoaderIdle(); }));
    ASSERT_EQ(gate.Started(Path("folder/1.pic")), 1);
    ASSERT_EQ(gate.Started(Path("folder/3.pic")), 1);

    ASSERT_EQ(notifications.size(), 1u);
    const wxFileBrowserCacheItem* told = notifications[0].item;
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(cache.FindItem(Path("folder/2.pic")), told);
    EXPECT_EQ(told->GetFilename(), Path("folder/2.pic"));
    EXPECT_EQ(cache.GetCount(), 2u);
    browser->Destroy();
    browser = nullptr;
}

} // namespace
