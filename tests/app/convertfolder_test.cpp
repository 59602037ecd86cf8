// The new size that keeps the aspect ratio, and converting a whole folder
// from the File menu, in the real frame.
#include <set>

#include <wx/filename.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "app/mainframe.h"
#include "filebrowser/browser.h"
#include "filebrowser/browserfactory.h"
#include "support/dialogs.h"
#include "workspacetesting.h"

namespace {

class FolderConversionWindow : public WorkspaceTest
{
protected:
    wxString StatusText() const { return frame->GetStatusBar()->GetStatusText(0); }

    // Selects a picture and lets the user type a size of their own.
    void SelectForTypedSize(const wxString& picture)
    {
        Select(picture);
        Click(ID_USE_ORIGINAL_SIZE, false);
    }

    // Types into a new-size field as the keyboard does, one event per text.
    void Type(int id, const wxString& text) { Control<wxTextCtrl>(id)->SetValue(text); }

    // Whether the tree lists the file under the selected file's folder.
    bool TreeLists(const wxString& name)
    {
        wxTreeCtrl* tree = browser->GetDirCtrl()->GetTreeCtrl();
        const wxTreeItemId parent = tree->GetItemParent(tree->GetSelection());
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
             item = tree->GetNextChild(parent, cookie))
            if (tree->GetItemText(item) == name)
                return true;
        return false;
    }
};

} // namespace

TEST_F(FolderConversionWindow, KeepingTheAspectRatioFillsInTheOtherSide)
{
    SelectForTypedSize(MakeImage(wxS("wide.png"), 40, 20));
    // Off at first: the window does what it always did.
    EXPECT_FALSE(Control<wxCheckBox>(ID_KEEP_ASPECT_RATIO)->GetValue());
    Type(ID_NEW_WIDTH, wxS("100"));
    EXPECT_EQ(Text(ID_NEW_HEIGHT), wxS("20"));

    // Ticking it fits the height to the width at once.
    Click(ID_KEEP_ASPECT_RATIO, true);
    EXPECT_EQ(Text(ID_NEW_HEIGHT), wxS("50"));
    Type(ID_NEW_HEIGHT, wxS("7"));
    EXPECT_EQ(Text(ID_NEW_WIDTH), wxS("14"));
    Type(ID_NEW_WIDTH, wxS("3"));
    EXPECT_EQ(Text(ID_NEW_HEIGHT), wxS("2"));
    // What is not a size yet leaves the other side alone.
    Type(ID_NEW_WIDTH, wxS(""));
    EXPECT_EQ(Text(ID_NEW_HEIGHT), wxS("2"));

    // A conversion takes the sizes shown.
    Type(ID_NEW_WIDTH, wxS("30"));
    workspace->GetControlPanel()->TransferDataFromWindow();
    EXPECT_EQ(workspace->GetDesiredSize(), wxSize(30, 15));
    // With the original size the box has nothing to do.
    EXPECT_TRUE(Enabled(ID_KEEP_ASPECT_RATIO));
    Click(ID_USE_ORIGINAL_SIZE, true);
    EXPECT_FALSE(Enabled(ID_KEEP_ASPECT_RATIO));
}

TEST_F(FolderConversionWindow, ConvertsTheFolderAndListsWhatFailedAndWhy)
{
    const wxString good = MakeImage(wxS("good.png"), 40, 20);
    MakeImage(wxS("other.bmp"), 6, 8);
    MakeImage(wxS("twin.png"), 4, 4);
    MakeImage(wxS("twin.bmp"), 4, 4);
    MakeImage(wxS("already.xpm"), 3, 3);
    ASSERT_TRUE(WriteTextFile(folder + wxS("/broken.png"), "\x89PNG\r\n\x1a\n and then nothing"));
    Select(good);

    ShownMessage shown;
    wxTEST_DIALOG(RunCommand(ID_CONVERT_FOLDER), ExpectMessageBox(&shown));

    EXPECT_EQ(shown.message, wxS("3 images could not be converted:\n"
                                 "broken.png: Sorry, could not load this image file.\n"
                                 "twin.bmp: It would be converted to the same file as twin.png, so both were left "
                                 "alone.\n"
                                 "twin.png: It would be converted to the same file as twin.bmp, so both were left "
                                 "alone."));
    EXPECT_EQ(StatusText(), wxS("Converted 2 of 5 images."));
    wxImage converted;
    ASSERT_TRUE(converted.LoadFile(folder + wxS("/good.xpm")));
    EXPECT_EQ(converted.GetSize(), wxSize(40, 20));
    ASSERT_TRUE(converted.LoadFile(folder + wxS("/other.xpm")));
    EXPECT_EQ(converted.GetSize(), wxSize(6, 8));
    EXPECT_FALSE(wxFileExists(folder + wxS("/twin.xpm")));
    // The new files are in the tree, the selection where it was.
    EXPECT_EQ(browser->GetSelection(), good);
    EXPECT_TRUE(TreeLists(wxS("good.xpm")));
    EXPECT_TRUE(TreeLists(wxS("other.xpm")));
}

TEST_F(FolderConversionWindow, NeverReplacesAnotherPictureOfTheFolder)
{
    const wxString original = MakeImage(wxS("photo.png"), 8, 8);
    MakeImage(wxS("photo.bmp"), 3, 3);
    MakeImage(wxS("other.bmp"), 5, 4);
    Select(original);
    ChooseType(wxS("PNG"));

    ShownMessage shown;
    wxTEST_DIALOG(RunCommand(ID_CONVERT_FOLDER), ExpectMessageBox(&shown));

    EXPECT_EQ(shown.message, wxS("1 image could not be converted:\n"
                                 "photo.bmp: Its new file would replace the picture photo.png, so it was left alone."));
    EXPECT_EQ(StatusText(), wxS("Converted 1 of 2 images."));
    wxImage kept;
    ASSERT_TRUE(kept.LoadFile(original));
    EXPECT_EQ(kept.GetSize(), wxSize(8, 8));
    ASSERT_TRUE(kept.LoadFile(folder + wxS("/other.png")));
    EXPECT_EQ(kept.GetSize(), wxSize(5, 4));
}

TEST_F(FolderConversionWindow, RefusesOptionsAConversionWouldRefuse)
{
    SelectForTypedSize(MakeImage(wxS("picture.png"), 10, 10));
    Type(ID_NEW_WIDTH, wxS("0"));
    ShownMessage shown;
    wxTEST_DIALOG(RunCommand(ID_CONVERT_FOLDER), ExpectMessageBox(&shown));
    EXPECT_EQ(shown.message, wxS("Please enter a new width and height of at least one pixel."));
    EXPECT_EQ(FileNamesIn(folder), std::set<wxString>{wxS("picture.png")});
}

TEST_F(FolderConversionWindow, SaysSoWhenTheFolderHoldsNoImages)
{
    ASSERT_TRUE(WriteTextFile(folder + wxS("/readme.txt"), "words"));
    SelectFolder();
    ShownMessage shown;
    wxTEST_DIALOG(RunCommand(ID_CONVERT_FOLDER), ExpectMessageBox(&shown));
    EXPECT_EQ(shown.message, wxS("There are no images to convert in this folder."));
}

TEST_F(FolderConversionWindow, CancelInTheProgressDialogStopsAndLeavesOnlyWholeFiles)
{
    for (int index = 0; index < 8; ++index)
        MakeImage(wxString::Format(wxS("photo%d.png"), index), 1600, 1200);
    SelectFolder();

    // The user presses Cancel as soon as the dialog shows. The dialog lets
    // only the window system's events through while it runs, timers among
    // them.
    bool pressed = false;
    wxTimer presser;
    presser.Bind(wxEVT_TIMER, [&pressed, &presser](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
        {
            wxProgressDialog* progress = wxDynamicCast(window, wxProgressDialog);
            wxWindow* cancel = progress ? progress->FindWindow(wxID_CANCEL) : nullptr;
            if (!cancel)
                continue;
            wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
            click.SetEventObject(cancel);
            cancel->GetEventHandler()->ProcessEvent(click);
            pressed = true;
            return;
        }
        presser.StartOnce(10);
    });
    presser.StartOnce(10);
    RunCommand(ID_CONVERT_FOLDER);

    ASSERT_TRUE(pressed);
    EXPECT_TRUE(StatusText().StartsWith(wxS("Stopped after converting "))) << StatusText();
    int written = 0;
    for (const wxString& name : FileNamesIn(folder))
    {
        if (!name.EndsWith(wxS(".xpm")))
        {
            EXPECT_TRUE(name.StartsWith(wxS("photo")) && name.EndsWith(wxS(".png"))) << name;
            continue;
        }
        ++written;
        wxImage converted;
        EXPECT_TRUE(converted.LoadFile(folder + wxS("/") + name)) << name;
    }
    EXPECT_LT(written, 8);
}
