// The preview pane: layout of preview and name, rendering into the preview
// bitmap, painting, and mouse clicks passed to the plug-in.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include "filebrowser/browserfactory.h"
#include "browsertesting.h"
#include "filebrowser/previewwindow.h"
#include "support/testenv.h"

namespace {

// Puts the preview in a panel without a sizer, so the test alone sizes it.
class PanelFactory : public wxFileBrowserWindowFactory
{
public:
    wxWindow* CreatePreviewContainerWindow(wxWindow* parent, long) override { return new wxPanel(parent); }
};

class PreviewPane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = MakeTestDir(wxS("preview"));
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(WriteTextFile(Path("a.txt"), "a"));
        ASSERT_TRUE(WriteTextFile(Path("c.dat"), "c"));
        ASSERT_TRUE(wxMkdir(Path("empty")));
        browser = new wxFileBrowserWindow(host.frame, wxID_ANY, wxDefaultPosition, wxSize(600, 400), 0,
                                          wxFILE_BROWSER_DEFAULT_STYLE, wxS("*"), 0, nullptr, new PanelFactory);
        preview = browser->GetFileBrowserPreviewWindow();
        ASSERT_NE(preview, nullptr);
    }

    wxString Path(const wxString& name) const { return dir + wxS("/") + name; }

    RecordingPlugin* AddTxtPlugin()
    {
        RecordingPlugin* plugin = new RecordingPlugin(&calls, "txt", wxS(".txt"));
        browser->AddBrowserPlugin(plugin);
        return plugin;
    }

    void SizePane(const wxSize& size)
    {
        preview->SetSize(wxRect(wxPoint(0, 0), size));
        ASSERT_TRUE(WaitFor([&] { return preview->GetClientSize() == size; }))
            << preview->GetClientSize().x << "x" << preview->GetClientSize().y;
    }

    // The pane as it paints itself, on a white canvas of its client size.
    wxImage Paint()
    {
        const wxSize size = preview->GetClientSize();
        wxBitmap canvas(size.x, size.y, 24);
        {
            wxMemoryDC dc(canvas);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            preview->DrawBackground(dc);
            preview->DrawPreview(dc);
        }
        return canvas.ConvertToImage();
    }

    // The smallest rectangle inside area holding every pixel that is not
    // the face colour; empty when there is none.
    static wxRect InkBox(const wxImage& image, const wxRect& area)
    {
        int left = area.GetRight() + 1, top = area.GetBottom() + 1, right = -1, bottom = -1;
        for (int y = area.y; y <= area.GetBottom(); ++y)
            for (int x = area.x; x <= area.GetRight(); ++x)
                if (PixelAt(image, x, y) != FaceColour())
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return right < 0 ? wxRect() : wxRect(left, top, right - left + 1, bottom - top + 1);
    }

    wxString dir;
    std::vector<PluginCall> calls;
    TestFrame host;
    wxFileBrowserWindow* browser = nullptr;
    wxFileBrowserPreviewWindow* preview = nullptr;
};

TEST_F(PreviewPane, RegionsFollowTheClientSize)
{
    struct Case
    {
        wxSize client;
        wxRect preview;
        wxRect name;
    };
    const Case cases[] = {
        {{400, 300}, {100, 32, 200, 200}, {5, 237, 390, 30}},
        {{401, 301}, {100, 33, 200, 200}, {5, 238, 391, 30}},
        {{200, 235}, {0, 0, 200, 200}, {5, 205, 190, 30}},
        // Too small: pinned to the top left, the strip as wide as the pane.
        {{150, 120}, {0, 0, 200, 200}, {5, 205, 140, 30}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.client.x << "x" << c.client.y);
        SizePane(c.client);
        wxRect previewRect, nameRect, totalRect;
        EXPECT_TRUE(preview->DetermineRegions(previewRect, nameRect, totalRect));
        EXPECT_EQ(previewRect, c.preview);
        EXPECT_EQ(nameRect, c.name);
        EXPECT_EQ(totalRect, wxRect(0, 0, 210, 245));
    }
}

TEST_F(PreviewPane, SmallPaneScrollsFromTheOriginOverWholeUnits)
{
    SizePane(wxSize(150, 120));
    browser->SetSelection(Path("a.txt"));
    preview->Scroll(3, 4);

    browser->SetSelection(Path("c.dat"));

    int unitX = 0, unitY = 0;
    preview->GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_EQ(unitX, 10);
    EXPECT_EQ(unitY, 10);
    // 210 by 245, rounded down to whole units.
    EXPECT_EQ(preview->GetVirtualSize(), wxSize(210, 240));
    EXPECT_EQ(preview->GetViewStart(), wxPoint(0, 0));
}

TEST_F(PreviewPane, RenderPreviewHandsThePluginAWhiteBitmapAndShowsTheBareName)
{
    RecordingPlugin* plugin = AddTxtPlugin();
    browser->SetSelection(Path("a.txt"));
    ASSERT_TRUE(AllPixels(preview->GetPreviewBitmap().ConvertToImage(), *wxRED));

    // The bitmap is reused and cleared to white before the plug-in draws.
    plugin->paint = false;
    wxFileBrowserCacheItem* item = nullptr;
    EXPECT_TRUE(preview->RenderPreview(Path("a.txt"), plugin, &item));
    const wxBitmap& bitmap = preview->GetPreviewBitmap();
    EXPECT_EQ(bitmap.GetSize(), wxSize(200, 200));
    EXPECT_TRUE(AllPixels(bitmap.ConvertToImage(), *wxWHITE));
    EXPECT_EQ(plugin->renderRect, wxRect(0, 0, 200, 200));
    EXPECT_EQ(preview->GetPreviewFilename(), wxS("a.txt"));

    plugin->renderResult = false;
    EXPECT_FALSE(preview->RenderPreview(Path("a.txt"), plugin, &item));
}

TEST_F(PreviewPane, BlankPreviewIsFaceColouredWithoutAName)
{
    AddTxtPlugin();
    browser->SetSelection(Path("a.txt"));
    ASSERT_EQ(preview->GetPreviewFilename(), wxS("a.txt"));

    EXPECT_TRUE(preview->RenderBlankPreview());

    EXPECT_EQ(preview->GetPreviewFilename(), wxString());
    EXPECT_EQ(preview->GetPreviewBitmap().GetSize(), wxSize(200, 200));
    EXPECT_TRUE(AllPixels(preview->GetPreviewBitmap().ConvertToImage(), FaceColour()));
}

TEST_F(PreviewPane, DefaultPluginShowsACrossedPlaceholder)
{
    browser->SetSelection(Path("c.dat"));

    const wxImage image = preview->GetPreviewBitmap().ConvertToImage();
    ASSERT_EQ(image.GetSize(), wxSize(200, 200));
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(199, 199), wxPoint(0, 199), wxPoint(199, 0), wxPoint(100, 100)})
        EXPECT_EQ(PixelAt(image, p.x, p.y), TextColour()) << p.x << "," << p.y;
    for (const wxPoint& p : {wxPoint(100, 20), wxPoint(20, 100), wxPoint(150, 100), wxPoint(100, 199)})
        EXPECT_EQ(PixelAt(image, p.x, p.y), FaceColour()) << p.x << "," << p.y;
    EXPECT_EQ(preview->GetPreviewFilename(), wxS("c.dat"));
}

TEST_F(PreviewPane, PaintsOnlyBackgroundUntilSomethingIsSelected)
{
    SizePane(wxSize(400, 300));
    EXPECT_TRUE(AllPixels(Paint(), FaceColour()));

    AddTxtPlugin();
    browser->SetSelection(Path("a.txt"));
    const wxImage image = Paint();

    // The bitmap fills the preview rectangle (100, 32, 200, 200) exactly.
    EXPECT_EQ(InkBox(image, wxRect(0, 0, 400, 236)), wxRect(100, 32, 200, 200));
    EXPECT_EQ(PixelAt(image, 100, 32), *wxRED);
    EXPECT_EQ(PixelAt(image, 299, 231), *wxRED);
    // And the name is written in its strip below.
    EXPECT_FALSE(InkBox(image, wxRect(5, 237, 390, 30)).IsEmpty());
}

TEST_F(PreviewPane, PluginDecidesWhoDrawsTheName)
{
    enum class Name
    {
        None,
        Centred,
        LeftAlignedAndClipped
    };
    struct Case
    {
        const char* file;
        int pluginResult;
        Name expected;
    };
    const Case cases[] = {
        {"a.txt", 0, Name::Centred},
        {"a.txt", 1, Name::None},
        {"a-file-name-far-too-long-to-fit-in-the-narrow-strip-below-the-preview.txt", 0, Name::LeftAlignedAndClipped},
    };

    // Written before the tree reads the folder.
    for (const Case& c : cases)
        ASSERT_TRUE(WriteTextFile(Path(c.file), "text"));
    SizePane(wxSize(250, 300));
    RecordingPlugin* plugin = AddTxtPlugin();
    const wxRect strip(5, 237, 240, 30);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.file << ", plug-in returns " << c.pluginResult);
        browser->SetSelection(Path(c.file));
        plugin->drawFilenameResult = c.pluginResult;
        const wxImage image = Paint();
        const wxRect ink = InkBox(image, strip);

        EXPECT_EQ(plugin->drawnName, wxString(c.file));
        EXPECT_EQ(plugin->drawnRect, strip);
        // Nothing spills out of the strip.
        EXPECT_TRUE(InkBox(image, wxRect(0, 232, 5, 40)).IsEmpty());
        EXPECT_TRUE(InkBox(image, wxRect(245, 232, 5, 40)).IsEmpty());
        switch (c.expected)
        {
        case Name::None: EXPECT_TRUE(ink.IsEmpty()); break;
        case Name::Centred:
            ASSERT_FALSE(ink.IsEmpty());
            // Within a few pixels of glyph bearing.
            EXPECT_NEAR(ink.x - strip.x, strip.GetRight() - ink.GetRight(), 4);
            EXPECT_NEAR(ink.y - strip.y, strip.GetBottom() - ink.GetBottom(), 8);
            break;
        case Name::LeftAlignedAndClipped:
            ASSERT_FALSE(ink.IsEmpty());
            EXPECT_LE(ink.x - strip.x, 2);
            EXPECT_GE(ink.GetRight(), strip.GetRight() - 3);
            break;
        }
    }
}

class PreviewMouse : public PreviewPane
{
protected:
    // Sends a mouse event to the pane; true when it was handled and not
    // passed on.
    bool Send(wxEventType type, const wxPoint& pos = wxPoint(37, 41))
    {
        wxMouseEvent event(type);
        event.SetPosition(pos);
        event.SetEventObject(preview);
        event.SetId(preview->GetId());
        // Stays set if no handler takes the event.
        event.Skip();
        const bool processed = preview->ProcessWindowEvent(event);
        return processed && !event.GetSkipped();
    }
};

TEST_F(PreviewMouse, ButtonsReachTheSelectedFilesPlugin)
{
    struct Case
    {
        const char* name;
        wxEventType type;
        const char* callback; // null: no plug-in call
    };
    const Case cases[] = {
        {"left down", wxEVT_LEFT_DOWN, "txt:OnLeftClickPreview"},
        {"left double-click", wxEVT_LEFT_DCLICK, "txt:OnDLeftClickPreview"},
        {"right down", wxEVT_RIGHT_DOWN, "txt:OnRightClickPreview"},
        {"left up", wxEVT_LEFT_UP, nullptr},
        {"right double-click", wxEVT_RIGHT_DCLICK, nullptr},
        {"middle down", wxEVT_MIDDLE_DOWN, nullptr},
        {"wheel", wxEVT_MOUSEWHEEL, nullptr},
        {"motion", wxEVT_MOTION, nullptr},
    };

    AddTxtPlugin();
    // Scrolled, to show the position is passed as the event reports it.
    SizePane(wxSize(150, 120));
    browser->SetSelection(Path("a.txt"));
    preview->Scroll(2, 2);
    ASSERT_EQ(preview->GetViewStart(), wxPoint(2, 2));

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        calls.clear();
        EXPECT_TRUE(Send(c.type, wxPoint(37, 41)));
        if (c.callback)
        {
            const std::vector<PluginCall> expected = {{c.callback, Path("a.txt"), wxPoint(37, 41)}};
            EXPECT_EQ(calls, expected);
        }
        else
            EXPECT_TRUE(calls.empty());
    }
}

TEST_F(PreviewMouse, ClicksWithoutASelectedFileReachNoPlugin)
{
    AddTxtPlugin();
    browser->SetSelection(Path("a.txt"));

    const std::function<void()> selections[] = {
        [this] { browser->SetDirSelection(Path("empty")); },
        [this] {
            wxTreeCtrl* tree = browser->GetDirCtrl()->GetTreeCtrl();
            tree->SelectItem(tree->AppendItem(tree->GetRootItem(), wxS("no data")));
        },
    };
    for (const auto& select : selections)
    {
        select();
        calls.clear();
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN})
            EXPECT_TRUE(Send(type));
        EXPECT_TRUE(calls.empty());
    }
}

} // namespace
