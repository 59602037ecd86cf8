// The file browser dialog: accepting only a file, plug-in activation, the
// layout, the browser's size, and what it forwards to the browser.
#include <functional>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "filebrowser/browserdialog.h"
#include "filebrowser/browserfactory.h"
#include "filebrowser/browseimage.h"
#include "browsertesting.h"
#include "support/dialogs.h"
#include "filebrowser/previewwindow.h"
#include "support/testenv.h"

namespace {

// The result of a modal run that the dialog did not end by itself.
const int kStillOpen = wxID_ABORT;

// Runs the dialog modally with during() called inside its modal loop; a
// dialog still open after that is ended with kStillOpen.
int RunModal(wxDialog* dialog, const std::function<void()>& during)
{
    AllowModalRun allow(dialog);
    // CallAfter queues the callback, so it only runs once ShowModal's loop is handling events. If
    // during() has already ended the dialog, IsModal is false and the dialog's own result stands.
    // Otherwise EndModal makes ShowModal return instead of blocking the test.
    dialog->CallAfter([dialog, during] {
        during();
        if (dialog->IsModal())
            dialog->EndModal(kStillOpen);
    });
    // Returns whatever code was passed to EndModal, either by the dialog itself or by the fallback
    // above.
    return dialog->ShowModal();
}

// Clicks a button of the dialog as the user would.
void Click(wxDialog* dialog, int id)
{
    // FindWindow searches the dialog's child windows by id. The assertion reports the id when no
    // such button exists.
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    // The event is sent through the button with the button as its object. As a command event it
    // then travels up to the dialog, just as a real click would.
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void SendIdle(wxWindow* window)
{
    // Handles a single idle event at once, without waiting for the event loop to go idle.
    wxIdleEvent idle;
    window->ProcessWindowEvent(idle);
}

// Records what the dialog asks of CreateBrowserWindow, adds buttons of its
// own, and can keep activation events from the dialog's own handler.
class TestDialog : public wxFileBrowserDialog
{
public:
    // A copy of the arguments from the last CreateBrowserWindow call.
    struct BrowserRequest
    {
        wxWindowID id = 0;
        wxSize size;
        long style = 0;
        long browserStyle = 0;
        wxString filter;
        int filterIndex = -1;
        wxFileBrowserCacheBase* cache = nullptr;
        wxFileBrowserWindowFactory* factory = nullptr;
        wxString name;
    };

    // Records the arguments and then calls the base method, so the dialog still gets a working
    // browser.
    wxFileBrowserWindow* CreateBrowserWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                             long style, long browserStyle, const wxString& filter, int filterIndex,
                                             wxFileBrowserCacheBase* cache, wxFileBrowserWindowFactory* factory,
                                             const wxString& name) override
    {
        request = {id, size, style, browserStyle, filter, filterIndex, cache, factory, name};
        return wxFileBrowserDialog::CreateBrowserWindow(parent, id, pos, size, style, browserStyle, filter, filterIndex,
                                                        cache, factory, name);
    }

    // Each id becomes an "Extra" button in the row the dialog passes in. CustomButtonsGoRightOfOk
    // checks where they end up.
    void OnAddCustomButtons(wxBoxSizer* buttonSizer) override
    {
        for (int id : customButtonIds)
            buttonSizer->Add(new wxButton(this, id, wxS("Extra")), 0, wxALL, 8);
    }

    // Only the idle-time activation remains.
    void SwallowActivation()
    {
        // The lambda never calls Skip, so an activate event it handles goes no further. The idle
        // tests use this so that the window becoming active during the modal run cannot add
        // OnActivate calls of its own.
        Bind(wxEVT_ACTIVATE, [](wxActivateEvent&) {});
    }

    BrowserRequest request;
    std::vector<int> customButtonIds;
};

// Each test gets a fresh folder holding a.txt. TearDown deletes whatever dialog the member holds,
// so loops that delete a dialog themselves reset the member to null.
class BrowserDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = MakeTestDir(wxS("dialog"));
        ASSERT_FALSE(dir.empty());
        // The folder holds a file, which selecting the folder must not pick.
        ASSERT_TRUE(WriteTextFile(Path("a.txt"), "a"));
    }

    void TearDown() override { delete dialog; }

    wxString Path(const wxString& name) const { return dir + wxS("/") + name; }

    // The dialog with a recording plug-in for text files.
    TestDialog* MakeDialog(const wxString& message = wxS("Choose a file"))
    {
        // The dialog is built with no parent, the filter "*" and filter index 0. Its plug-in,
        // tagged "txt", recognises names ending in ".txt" and logs every call into calls.
        dialog = new TestDialog;
        EXPECT_TRUE(dialog->Create(nullptr, wxS("Pick"), message, wxDefaultPosition, wxDefaultSize,
                                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxFILE_BROWSER_DEFAULT_STYLE, wxS("*"),
                                   0));
        plugin = new RecordingPlugin(&calls, "txt", wxS(".txt"));
        dialog->GetFileBrowserWindow()->AddBrowserPlugin(plugin);
        return dialog;
    }

    // Counts the OnActivate entries in the log and checks that each one names a.txt.
    size_t ActivateCalls() const
    {
        size_t count = 0;
        for (const PluginCall& call : calls)
            if (call.what == "txt:OnActivate")
            {
                EXPECT_EQ(call.path, Path("a.txt"));
                ++count;
            }
        return count;
    }

    wxString dir;
    std::vector<PluginCall> calls;
    TestDialog* dialog = nullptr;
    RecordingPlugin* plugin = nullptr;
};

// OK with a folder selected shows a warning and leaves the dialog open, so the run ends with
// kStillOpen. OK with a file returns wxID_OK. Cancel returns wxID_CANCEL and shows no message.
TEST_F(BrowserDialog, OkIsAcceptedOnlyWithAFileSelected)
{
    struct Case
    {
        const char* name;
        bool selectFile;
        int button;
        bool asksForAFile;
        int result;
    };
    const Case cases[] = {
        {"OK on a folder", false, wxID_OK, true, kStillOpen},
        {"OK on a file", true, wxID_OK, false, wxID_OK},
        {"Cancel on a file", true, wxID_CANCEL, false, wxID_CANCEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeDialog();
        if (c.selectFile)
            dialog->SetSelection(Path("a.txt"));
        else
            dialog->SetDirSelection(dir);

        ShownMessage shown;
        const int result = RunModal(dialog, [&] {
            if (c.asksForAFile)
            {
                // wxTEST_DIALOG runs the click and expects the message box it names.
                // ExpectMessageBox writes what that box showed into shown.
                wxTEST_DIALOG(Click(dialog, c.button), ExpectMessageBox(&shown));
            }
            else
                Click(dialog, c.button);
        });

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(shown.shown, c.asksForAFile);
        if (c.asksForAFile)
        {
            EXPECT_EQ(shown.message, wxS("Please select a file."));
            EXPECT_EQ(shown.caption, wxS("File Browser"));
            // Masks out everything but the button flags and requires OK alone.
            EXPECT_EQ(shown.style & (wxOK | wxCANCEL | wxYES_NO), wxOK);
            EXPECT_TRUE(shown.style & wxICON_EXCLAMATION);
        }
        // Each case deletes its own dialog and clears the member, so TearDown does not delete the
        // same dialog twice.
        delete dialog;
        dialog = nullptr;
    }
}

// Activation by idle time happens only inside the modal run, and only once.
TEST_F(BrowserDialog, PluginIsActivatedOnceAtTheFirstIdleTimeWithAFile)
{
    MakeDialog()->SwallowActivation();
    dialog->SetSelection(Path("a.txt"));
    // Outside the modal run idle time activates nothing.
    SendIdle(dialog);
    ASSERT_EQ(ActivateCalls(), 0u);

    size_t duringRun = 0;
    const int result = RunModal(dialog, [&] {
        // Whether or not an idle event came first, there is exactly one call.
        SendIdle(dialog);
        SendIdle(dialog);
        duringRun = ActivateCalls();
    });

    // Nothing in the callback ends the dialog, so the fallback result is expected.
    EXPECT_EQ(result, kStillOpen);
    EXPECT_EQ(duringRun, 1u);
    // More idle time after the run leaves the count at 1.
    SendIdle(dialog);
    EXPECT_EQ(ActivateCalls(), 1u);
}

// While a folder is selected, idle time activates nothing. The first idle event after a file is
// selected activates its plug-in once, and later idle events add no more calls.
TEST_F(BrowserDialog, IdleActivationWaitsForAFileToBeSelected)
{
    MakeDialog()->SwallowActivation();
    dialog->SetDirSelection(dir);

    size_t withFolder = 0, onceFileSelected = 0, later = 0;
    const int result = RunModal(dialog, [&] {
        SendIdle(dialog);
        SendIdle(dialog);
        withFolder = ActivateCalls();
        dialog->SetSelection(Path("a.txt"));
        SendIdle(dialog);
        onceFileSelected = ActivateCalls();
        SendIdle(dialog);
        later = ActivateCalls();
    });

    EXPECT_EQ(result, kStillOpen);
    EXPECT_EQ(withFolder, 0u);
    EXPECT_EQ(onceFileSelected, 1u);
    EXPECT_EQ(later, 1u);
}

// One dialog serves every case, and the log is cleared between them. Only an event that makes the
// dialog active, with a file selected, calls OnActivate. In every case the handler passes the
// event on.
TEST_F(BrowserDialog, BecomingActiveActivatesTheSelectedFilesPlugin)
{
    struct Case
    {
        const char* name;
        bool active;
        bool selectFile;
        size_t calls;
    };
    const Case cases[] = {
        {"activated with a file", true, true, 1},
        {"deactivated with a file", false, true, 0},
        {"activated with a folder", true, false, 0},
    };
    MakeDialog();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.selectFile)
            dialog->SetSelection(Path("a.txt"));
        else
            dialog->SetDirSelection(dir);
        calls.clear();

        // The second argument is the active flag. The event is dispatched straight to the dialog
        // rather than raised by the window system.
        wxActivateEvent event(wxEVT_ACTIVATE, c.active);
        event.SetEventObject(dialog);
        dialog->ProcessWindowEvent(event);

        EXPECT_EQ(ActivateCalls(), c.calls);
        EXPECT_TRUE(event.GetSkipped()) << "the event is passed on";
    }
}

// The row is Cancel, then OK, then the custom buttons in the order OnAddCustomButtons added them.
// Their x positions rise from left to right, and OK stays the default button.
TEST_F(BrowserDialog, CustomButtonsGoRightOfOk)
{
    dialog = new TestDialog;
    dialog->customButtonIds = {7001, 7002};
    ASSERT_TRUE(dialog->Create(nullptr, wxS("Pick")));

    wxWindow* ok = dialog->FindWindow(wxID_OK);
    ASSERT_NE(ok, nullptr);
    wxSizer* row = ok->GetContainingSizer();
    ASSERT_NE(row, nullptr);
    const int order[] = {wxID_CANCEL, wxID_OK, 7001, 7002};
    // Exactly four items, so the row holds no spacers.
    ASSERT_EQ(row->GetItemCount(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        ASSERT_NE(row->GetItem(i)->GetWindow(), nullptr) << i;
        EXPECT_EQ(row->GetItem(i)->GetWindow()->GetId(), order[i]) << i;
    }
    EXPECT_GT(dialog->FindWindow(7001)->GetPosition().x, ok->GetPosition().x);
    EXPECT_GT(dialog->FindWindow(7002)->GetPosition().x, dialog->FindWindow(7001)->GetPosition().x);
    EXPECT_EQ(dialog->GetDefaultItem(), ok);
}

TEST_F(BrowserDialog, MessageAndItsLineOnlyWhenThereIsAMessage)
{
    struct Case
    {
        wxString message;
        size_t items;
        size_t texts;
        size_t lines;
    };
    // With no message, the top sizer holds the browser, a line and the button-row sizer, which is
    // 3 items. A message adds its text and a second line in front, which is 5 items.
    const Case cases[] = {{wxEmptyString, 3, 0, 1}, {wxS("Choose a picture"), 5, 1, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message.utf8_string());
        MakeDialog(c.message);

        std::vector<wxWindow*> layout;
        for (wxSizerItem* item : dialog->GetSizer()->GetChildren())
            layout.push_back(item->GetWindow());
        ASSERT_EQ(layout.size(), c.items);

        size_t next = 0;
        if (c.texts)
        {
            wxStaticText* text = wxDynamicCast(layout[next++], wxStaticText);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->GetLabel(), c.message);
            EXPECT_NE(wxDynamicCast(layout[next++], wxStaticLine), nullptr);
        }
        EXPECT_EQ(layout[next++], dialog->GetFileBrowserWindow());
        EXPECT_NE(wxDynamicCast(layout[next++], wxStaticLine), nullptr);
        // An item that holds a sizer instead of a window returns null from GetWindow.
        EXPECT_EQ(layout[next], nullptr) << "the button row is a sizer";

        size_t texts = 0, lines = 0;
        // Counting every child window, not just the sizer items, shows the dialog made no text or
        // line that it left out of the layout.
        for (wxWindow* child : dialog->GetChildren())
        {
            texts += child->IsKindOf(wxCLASSINFO(wxStaticText));
            lines += child->IsKindOf(wxCLASSINFO(wxStaticLine));
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(lines, c.lines);
        delete dialog;
        dialog = nullptr;
    }
}

TEST_F(BrowserDialog, BrowserIsCreatedWithTheRequestedSizeAndArguments)
{
    struct Case
    {
        bool setSize;
        wxSize expected;
    };
    // Without SetBrowserSize the browser is requested at 450x250. A size set before Create is used
    // instead.
    const Case cases[] = {{false, wxSize(450, 250)}, {true, wxSize(320, 180)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.setSize ? "set before creation" : "default");
        dialog = new TestDialog;
        if (c.setSize)
            dialog->SetBrowserSize(c.expected);
        // The cache lives on the stack for this iteration. The dialog is deleted before the
        // iteration ends, so it never outlives the cache.
        wxFileBrowserCache cache;
        wxFileBrowserWindowFactory* factory = new wxFileBrowserWindowFactory;
        ASSERT_TRUE(dialog->Create(nullptr, wxS("Pick"), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxDEFAULT_DIALOG_STYLE, 0x4100, wxS("*.txt"), 0, &cache, factory));

        const TestDialog::BrowserRequest& r = dialog->request;
        EXPECT_EQ(r.size, c.expected);
        EXPECT_EQ(r.id, wxID_FILEBROWSER_WINDOW);
        EXPECT_EQ(r.style, wxCLIP_CHILDREN | wxBORDER_NONE | wxSP_3DSASH | wxSP_LIVE_UPDATE);
        EXPECT_EQ(r.browserStyle, 0x4100);
        EXPECT_EQ(r.filter, wxS("*.txt"));
        EXPECT_EQ(r.filterIndex, 0);
        EXPECT_EQ(r.cache, &cache);
        EXPECT_EQ(r.factory, factory);
        EXPECT_EQ(r.name, wxS("fileBrowserWindow"));
        EXPECT_EQ(dialog->GetId(), wxID_FILEBROWSER_DIALOG);
        // Fitting the dialog keeps the browser at that size.
        EXPECT_EQ(dialog->GetFileBrowserWindow()->GetSize(), c.expected);
        delete dialog;
        dialog = nullptr;
    }
}

// Whose browser cannot be made.
class BrowserlessDialog : public wxFileBrowserDialog
{
public:
    // Returns null whatever it is asked for, so Create has no browser to work with.
    wxFileBrowserWindow* CreateBrowserWindow(wxWindow*, wxWindowID, const wxPoint&, const wxSize&, long, long,
                                             const wxString&, int, wxFileBrowserCacheBase*, wxFileBrowserWindowFactory*,
                                             const wxString&) override
    {
        return nullptr;
    }
};

TEST_F(BrowserDialog, CreateFailsWithoutABrowser)
{
    BrowserlessDialog* browserless = new BrowserlessDialog;
    EXPECT_FALSE(browserless->Create(nullptr, wxS("Pick")));
    EXPECT_EQ(browserless->GetFileBrowserWindow(), nullptr);
    // With no browser, GetSelection gives an empty string.
    EXPECT_EQ(browserless->GetSelection(), wxString());
    delete browserless;
}

// Setting the browser size after Create resizes the browser and changes the dialog's size by the
// same amount. From the default of 450x250, 600x400 grows it by 150x150 and 300x180 shrinks it by
// 150x70. The dialog is then centred in the display's client area, with one pixel allowed for the
// rounding of the halves.
TEST_F(BrowserDialog, BrowserSizeSetLaterRefitsAndRecentresTheDialog)
{
    const wxSize sizes[] = {{600, 400}, {300, 180}};
    for (const wxSize& size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        MakeDialog();
        const wxSize before = dialog->GetSize();

        dialog->SetBrowserSize(size);

        EXPECT_EQ(dialog->GetFileBrowserWindow()->GetSize(), size);
        // The dialog grows or shrinks with the browser.
        const wxSize after = dialog->GetSize();
        EXPECT_EQ(after - before, size - wxSize(450, 250));
        const wxRect area = wxDisplay(dialog).GetClientArea();
        const wxPoint pos = dialog->GetPosition();
        EXPECT_NEAR(pos.x, area.x + (area.width - after.x) / 2, 1);
        EXPECT_NEAR(pos.y, area.y + (area.height - after.y) / 2, 1);
        delete dialog;
        dialog = nullptr;
    }
}

TEST_F(BrowserDialog, ForwardsSelectionAndPropertiesToTheBrowser)
{
    MakeDialog();
    wxFileBrowserWindow* browser = dialog->GetFileBrowserWindow();

    dialog->SetSelection(Path("a.txt"));
    EXPECT_EQ(browser->GetSelection(), Path("a.txt"));
    EXPECT_EQ(dialog->GetSelection(), Path("a.txt"));
    dialog->SetDirSelection(dir);
    EXPECT_EQ(browser->GetDirSelection(), dir);
    // A folder selection leaves no file, so the dialog's file selection is empty.
    EXPECT_EQ(dialog->GetSelection(), wxString());

    dialog->SetProperty(wxS("zoom"), wxVariant(3L));
    dialog->AddProperty(wxS("flag"));
    EXPECT_EQ(browser->GetProperty(wxS("zoom")).GetLong(), 3);
    EXPECT_TRUE(browser->HasProperty(wxS("flag")));
    EXPECT_TRUE(dialog->HasProperty(wxS("zoom")));
    EXPECT_EQ(dialog->GetProperty(wxS("zoom")).GetLong(), 3);
    ASSERT_NE(dialog->FindProperty(wxS("zoom")), nullptr);
    // Both calls return the same pointer, so the dialog's property calls act on the browser's own
    // properties.
    EXPECT_EQ(dialog->FindProperty(wxS("zoom")), browser->FindProperty(wxS("zoom")));

    dialog->ClearProperties();
    EXPECT_FALSE(browser->HasProperty(wxS("zoom")));
    EXPECT_FALSE(browser->HasProperty(wxS("flag")));
}

TEST_F(BrowserDialog, DoubleClickOnAnImagePreviewAccepts)
{
    // The PNG handler is added only when it is not already registered.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage picture(16, 12);
    picture.SetRGB(wxRect(0, 0, 16, 12), 200, 40, 40);
    ASSERT_TRUE(picture.SaveFile(Path("red.png"), wxBITMAP_TYPE_PNG));

    MakeDialog();
    dialog->GetFileBrowserWindow()->AddBrowserPlugin(new wxFileBrowserPluginImage);
    dialog->SetSelection(Path("red.png"));
    ASSERT_EQ(dialog->GetSelection(), Path("red.png"));

    // The double-click goes straight to the preview window. The dialog must end itself with
    // wxID_OK, so the kStillOpen fallback never runs.
    const int result = RunModal(dialog, [&] {
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        click.SetPosition(wxPoint(100, 100));
        dialog->GetFileBrowserWindow()->GetFileBrowserPreviewWindow()->ProcessWindowEvent(click);
    });

    EXPECT_EQ(result, wxID_OK);
}

} // namespace
