// The main frame: menus, toolbar, commands, About box and closing.
#include <gtest/gtest.h>

#include <wx/cshelp.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "support/dialogs.h"
#include "app/mainframe.h"
#include "app/tavolux.h"
#include "support/testenv.h"

namespace {

// Each test builds one frame through MakeFrame, and TearDown destroys it. settings refers to the
// application object's settings, so a value set here is still in place after the test ends.
class MainFrame : public ::testing::Test
{
protected:
    // Help texts are kept by the help provider the program installs at start.
    void SetUp() override { delete wxHelpProvider::Set(new wxSimpleHelpProvider); }

    apMainFrame* MakeFrame()
    {
        frame = new apMainFrame(nullptr, wxID_ANY, wxS("Tavolux"), wxPoint(30, 40), wxSize(500, 400),
                                wxDEFAULT_FRAME_STYLE);
        return frame;
    }

    void TearDown() override
    {
        // TearDown also runs when a test never built a frame.
        if (frame)
            frame->Destroy();
    }

    tvSettings& settings = wxGetApp().GetSettings();
    apMainFrame* frame = nullptr;
};

TEST_F(MainFrame, MenusInOrderWithLabelsAndHelp)
{
    wxMenuBar* bar = MakeFrame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), wxS("&File"));
    EXPECT_EQ(bar->GetMenuLabel(1), wxS("&View"));
    EXPECT_EQ(bar->GetMenuLabel(2), wxS("&Help"));

    struct Item
    {
        int id;
        const wchar_t* label;
        const wchar_t* help;
        wxItemKind kind;
    };
    // Labels are compared exactly, accelerators after the tab included. "Convert folder" ends in a
    // single ellipsis character while the other items end in three dots.
    const Item file[] = {
        {wxID_SAVE, L"&Save XPM image\tCtrl+S", L"Save the image", wxITEM_NORMAL},
        {ID_EDIT_IMAGE, L"&Edit image\tCtrl+E", L"Edit the image", wxITEM_NORMAL},
        {ID_CONVERT_FOLDER, L"Convert &folder\u2026",
         L"Convert every image in the selected folder with the current options", wxITEM_NORMAL},
        {wxID_ABOUT, L"&About Tavolux...", L"About Tavolux", wxITEM_NORMAL},
        {ID_SETTINGS, L"Se&ttings...\tCtrl+,", L"Change the global settings", wxITEM_NORMAL},
        {wxID_EXIT, L"E&xit\tAlt+X", L"Exit the application", wxITEM_NORMAL},
    };
    const Item view[] = {{ID_SHOW_TOOLBAR, L"Show &Toolbar", L"Toggle the toolbar on and off", wxITEM_CHECK}};
    const Item help[] = {
        {wxID_HELP_CONTENTS, L"&Contents\tF1", L"Show the Tavolux help book", wxITEM_NORMAL},
        {wxID_CONTEXT_HELP, L"What's &This?\tShift+F1", L"Show help for the next window you click", wxITEM_NORMAL},
        {ID_HELP_ABOUT, L"&About Tavolux...", L"About Tavolux", wxITEM_NORMAL},
    };

    // A failed ASSERT inside the lambda returns only from the lambda, so the other menus are still
    // checked.
    auto check = [](wxMenu* menu, const Item* items, size_t count) {
        ASSERT_EQ(menu->GetMenuItemCount(), count);
        for (size_t i = 0; i < count; ++i)
        {
            const wxMenuItem* item = menu->FindItemByPosition(i);
            EXPECT_EQ(item->GetId(), items[i].id) << i;
            EXPECT_EQ(item->GetItemLabel(), items[i].label) << i;
            EXPECT_EQ(item->GetHelp(), items[i].help) << i;
            EXPECT_EQ(item->GetKind(), items[i].kind) << i;
        }
    };
    check(bar->GetMenu(0), file, WXSIZEOF(file));
    check(bar->GetMenu(1), view, WXSIZEOF(view));
    check(bar->GetMenu(2), help, WXSIZEOF(help));
}

TEST_F(MainFrame, ToolbarStatusBarAndIcon)
{
    MakeFrame();
    wxToolBar* toolBar = frame->GetToolBar();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->GetHelpText(), wxS("The toolbar gives you easy access to commonly used commands."));
    EXPECT_TRUE(toolBar->HasFlag(wxTB_FLAT));
    EXPECT_TRUE(toolBar->HasFlag(wxTB_HORIZONTAL));

    struct Tool
    {
        int id;
        const char* shortHelp;
    };
    // wxID_SEPARATOR marks the slot where only IsSeparator is checked. Every other tool must have
    // no label, no long help and a 16×15 bitmap.
    const Tool tools[] = {
        {wxID_SAVE, "Save the XPM image"},
        {ID_EDIT_IMAGE, "Edit the image with an external application"},
        {wxID_SEPARATOR, ""},
        {wxID_COPY, "Copy image to the clipboard"},
    };
    ASSERT_EQ(toolBar->GetToolsCount(), WXSIZEOF(tools));
    for (size_t i = 0; i < WXSIZEOF(tools); ++i)
    {
        const wxToolBarToolBase* tool = toolBar->GetToolByPos(static_cast<int>(i));
        if (tools[i].id == wxID_SEPARATOR)
        {
            EXPECT_TRUE(tool->IsSeparator()) << i;
            continue;
        }
        EXPECT_EQ(tool->GetId(), tools[i].id) << i;
        EXPECT_EQ(tool->GetLabel(), wxString()) << i;
        EXPECT_EQ(tool->GetShortHelp(), tools[i].shortHelp) << i;
        EXPECT_EQ(tool->GetLongHelp(), wxString()) << i;
        EXPECT_EQ(tool->GetNormalBitmap().GetSize(), wxSize(16, 15)) << i;
    }

    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 1);
    EXPECT_TRUE(frame->GetIcon().IsOk());
    EXPECT_EQ(frame->GetIcon().GetWidth(), 32);
    EXPECT_EQ(frame->GetIcon().GetHeight(), 32);
}

TEST_F(MainFrame, ShowToolbarCommandTogglesAndRemembers)
{
    // The test starts from a hidden toolbar, so the first command must show it, check the item and
    // store true.
    settings.m_showToolBar = false;
    MakeFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    EXPECT_FALSE(frame->GetToolBar()->IsShown());
    EXPECT_FALSE(bar->IsChecked(ID_SHOW_TOOLBAR));

    // ProcessCommand toggles the check item as a click on it does.
    ASSERT_TRUE(frame->ProcessCommand(ID_SHOW_TOOLBAR));
    EXPECT_TRUE(settings.m_showToolBar);
    EXPECT_TRUE(frame->GetToolBar()->IsShown());
    EXPECT_TRUE(bar->IsChecked(ID_SHOW_TOOLBAR));

    ASSERT_TRUE(frame->ProcessCommand(ID_SHOW_TOOLBAR));
    EXPECT_FALSE(settings.m_showToolBar);
    EXPECT_FALSE(frame->GetToolBar()->IsShown());
    EXPECT_FALSE(bar->IsChecked(ID_SHOW_TOOLBAR));
}

// Layout after a size change may be deferred, so WaitFor polls. Hiding the toolbar must raise the
// client height, and showing it again must restore the exact earlier height.
TEST_F(MainFrame, HidingTheToolbarGivesItsRoomToTheClientArea)
{
    MakeFrame();
    frame->Show();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
    const int withToolbar = frame->GetClientSize().y;
    frame->ProcessCommand(ID_SHOW_TOOLBAR);
    EXPECT_TRUE(WaitFor([&] { return frame->GetClientSize().y > withToolbar; }));
    frame->ProcessCommand(ID_SHOW_TOOLBAR);
    EXPECT_TRUE(WaitFor([&] { return frame->GetClientSize().y == withToolbar; }));
}

TEST_F(MainFrame, BothAboutCommandsShowTheSameBox)
{
    MakeFrame();
    ShownMessage fromFile, fromHelp;
    wxTEST_DIALOG(frame->ProcessCommand(wxID_ABOUT), ExpectMessageBox(&fromFile));
    wxTEST_DIALOG(frame->ProcessCommand(ID_HELP_ABOUT), ExpectMessageBox(&fromHelp));

    EXPECT_EQ(fromFile.caption, wxS("About Tavolux"));
    // The expected start has no blank between the name and the version.
    EXPECT_TRUE(fromFile.message.StartsWith(wxS("Tavolux1.06 "))) << fromFile.message;
    EXPECT_TRUE(fromFile.message.EndsWith(wxS("\nAn image conversion application"))) << fromFile.message;
    EXPECT_NE(fromFile.message.Find(wxS("Quendrith Software")), wxNOT_FOUND);
    EXPECT_EQ(fromFile.style & (wxOK | wxICON_INFORMATION), wxOK | wxICON_INFORMATION);

    EXPECT_EQ(fromHelp.message, fromFile.message);
    EXPECT_EQ(fromHelp.caption, fromFile.caption);
}

// A new frame has no selected image. Updating the UI recursively sends the update events at once
// instead of waiting for idle time. Copy is checked on the toolbar only because the menus have no
// copy item.
TEST_F(MainFrame, ImageCommandsStayDisabledWithoutASelectedImage)
{
    MakeFrame();
    frame->Show();
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);

    for (int id : {int(wxID_SAVE), int(ID_EDIT_IMAGE), int(wxID_COPY)})
        EXPECT_FALSE(frame->GetToolBar()->GetToolEnabled(id)) << id;
    for (int id : {int(wxID_SAVE), int(ID_EDIT_IMAGE)})
        EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(id)) << id;
}

} // namespace
