// The new size that keeps the aspect ratio, and converting a whole folder
// from the File menu, in the real frame.
#include <set>
#include <unistd.h>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "app/batchprogress.h"
#include "app/texteditor.h"
#include "app/mainframe.h"
#include "filebrowser/browser.h"
#include "filebrowser/browserfactory.h"
#include "support/converttesting.h"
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

    // Runs "Convert folder..." from the File menu and waits until the batch
    // has ended and the user has been told how it went.
    void ConvertFolder()
    {
        RunCommand(ID_CONVERT_FOLDER);
        EXPECT_TRUE(WaitFor([this] { return !workspace->IsConvertingFolder(); })) << "still converting";
    }

    // Types into a new-size field as the keyboard does, one event per text.
    void Type(int id, const wxString& text) { Control<wxTextCtrl>(id)->SetValue(text); }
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
    wxTEST_DIALOG(ConvertFolder(), ExpectMessageBox(&shown));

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

// New files that exist already, the outputs of an earlier run or another
// picture of the folder, are asked about once: replaced, skipped or
// nothing done at all.
TEST_F(FolderConversionWindow, AsksOnceAboutNewFilesThatExistAlready)
{
    const struct
    {
        const char* what;
        int answer;
        wxSize photo;
        bool otherWritten;
        const char* status;
    } cases[] = {
        {"replace", wxID_YES, {3, 3}, true, "Converted 2 of 2 images."},
        {"skip", wxID_NO, {8, 8}, true, "Converted 1 of 2 images. 1 existing file was kept."},
        {"cancel", wxID_CANCEL, {8, 8}, false, ""},
    };
    // All made first: the tree lists a folder once.
    std::vector<wxString> folders;
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        folders.push_back(MakeTestDir(wxS("existing")));
        MakeImage(wxS("photo.png"), 8, 8, folders.back());
        MakeImage(wxS("photo.bmp"), 3, 3, folders.back());
        MakeImage(wxS("other.bmp"), 5, 4, folders.back());
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        folder = folders[&c - cases];
        const wxString original = folder + wxS("/photo.png");
        Select(original);
        ChooseType(wxS("PNG"));
        frame->SetStatusText(wxString());

        ShownMessage shown;
        wxTEST_DIALOG(ConvertFolder(), ExpectMessageBox(&shown, c.answer));
        EXPECT_EQ(shown.message, wxS("1 of the 2 new files exists already."));
        EXPECT_EQ(StatusText(), wxString(c.status));
        wxImage kept;
        ASSERT_TRUE(kept.LoadFile(original));
        EXPECT_EQ(kept.GetSize(), c.photo);
        EXPECT_EQ(wxFileExists(folder + wxS("/other.png")), c.otherWritten);
        EXPECT_EQ(browser->GetSelection(), original);
    }
}

// A second run finds the first run's files: it asks, instead of listing
// every picture as a failure.
TEST_F(FolderConversionWindow, ASecondRunAsksAboutTheFirstRunsFiles)
{
    const wxString first = MakeImage(wxS("a.png"), 4, 4);
    MakeImage(wxS("b.bmp"), 5, 5);
    Select(first);
    ConvertFolder();
    EXPECT_EQ(StatusText(), wxS("Converted 2 of 2 images."));

    ShownMessage shown;
    wxTEST_DIALOG(ConvertFolder(), ExpectMessageBox(&shown, wxID_NO));
    EXPECT_EQ(shown.message, wxS("2 of the 2 new files exist already."));
    EXPECT_EQ(StatusText(), wxS("Converted 0 of 2 images. 2 existing files were kept."));
}

// Converting a folder lists the new files and leaves the selection, and an
// XPM text being edited, alone.
TEST_F(FolderConversionWindow, LeavesTheSelectionAndTheEditedTextAlone)
{
    const wxString xpm = MakeImage(wxS("icon.xpm"), 4, 4);
    MakeImage(wxS("photo.png"), 6, 6);
    Select(xpm);
    workspace->GetNotebook()->SetSelection(1);
    ASSERT_EQ(workspace->GetXPMFilename(), xpm);
    workspace->GetTextEditor()->AppendText(wxS("/* typed */"));
    ChooseType(wxS("BMP"));

    ConvertFolder();
    EXPECT_EQ(StatusText(), wxS("Converted 2 of 2 images."));
    EXPECT_EQ(browser->GetSelection(), xpm);
    EXPECT_TRUE(workspace->GetImageModified());
    EXPECT_TRUE(workspace->GetTextEditor()->GetValue().EndsWith(wxS("/* typed */")));
    EXPECT_TRUE(TreeLists(wxS("icon.bmp")));
    EXPECT_TRUE(TreeLists(wxS("photo.bmp")));
    workspace->SetImageModified(false);
}

TEST_F(FolderConversionWindow, RefusesOptionsAConversionWouldRefuse)
{
    SelectForTypedSize(MakeImage(wxS("picture.png"), 10, 10));
    Type(ID_NEW_WIDTH, wxS("0"));
    ShownMessage shown;
    wxTEST_DIALOG(ConvertFolder(), ExpectMessageBox(&shown));
    EXPECT_EQ(shown.message, wxS("Please enter a new width and height of at least one pixel."));
    EXPECT_EQ(FileNamesIn(folder), std::set<wxString>{wxS("picture.png")});
}

TEST_F(FolderConversionWindow, SaysSoWhenTheFolderHoldsNoImages)
{
    ASSERT_TRUE(WriteTextFile(folder + wxS("/readme.txt"), "words"));
    SelectFolder();
    ShownMessage shown;
    wxTEST_DIALOG(ConvertFolder(), ExpectMessageBox(&shown));
    EXPECT_EQ(shown.message, wxS("There are no images to convert in this folder."));
}

TEST_F(FolderConversionWindow, CancelInTheProgressDialogStopsAndLeavesOnlyWholeFiles)
{
    for (int index = 0; index < 8; ++index)
        MakeImage(wxString::Format(wxS("photo%d.png"), index), 1600, 1200);
    SelectFolder();

    // The user presses Cancel as soon as the dialog shows.
    bool pressed = false;
    wxTimer presser;
    presser.Bind(wxEVT_TIMER, [&pressed, &presser](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* progress = dynamic_cast<tvBatchProgressDialog*>(window);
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
    ConvertFolder();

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

namespace {

// The names of the files a report names: "name: reason" lines of the
// window's message, or "tavolux-convert: path: message" lines of the
// command line's standard error.
std::set<wxString> NamedFiles(const wxString& report, const wxString& prefix)
{
    std::set<wxString> names;
    for (const wxString& line : wxSplit(report, wxS('\n'), wxS('\0')))
    {
        const wxString rest = line.Mid(prefix.length());
        if (!line.StartsWith(prefix) || !rest.Contains(wxS(": ")))
            continue;
        const wxString path = rest.BeforeFirst(wxS(':'));
        names.insert(wxFileName(path).GetFullName());
    }
    return names;
}

} // namespace

// The window and tavolux-convert make one plan of one folder: the same
// pictures (told by their content), the same new files, the same files
// refused, and the same existing files kept.
TEST_F(FolderConversionWindow, TheWindowAndTheCommandLinePlanAFolderAlike)
{
    MakeImage(wxS("a.png"), 4, 4);
    MakeImage(wxS("b.bmp"), 5, 5);
    MakeImage(wxS("twin.png"), 3, 3);
    MakeImage(wxS("twin.bmp"), 3, 3);
    MakeImage(wxS("already.xpm"), 2, 2);
    MakeImage(wxS(".hidden.png"), 2, 2);
    wxImage jpeg(6, 4);
    ASSERT_TRUE(jpeg.SaveFile(folder + wxS("/IMG_0001"), wxBITMAP_TYPE_JPEG));
    ASSERT_TRUE(WriteTextFile(folder + wxS("/broken.png"), "not a picture"));
    ASSERT_TRUE(WriteTextFile(folder + wxS("/notes.txt"), "words"));
    // The outputs of an earlier run, kept by both.
    const wxString byWindow = MakeTestDir(wxS("window")), byCommand = MakeTestDir(wxS("command"));
    ASSERT_TRUE(WriteTextFile(byWindow + wxS("/b.xpm"), "kept"));
    ASSERT_TRUE(WriteTextFile(byCommand + wxS("/b.xpm"), "kept"));

    SelectFolder();
    Click(ID_USE_SOURCE_FOLDER, false);
    tvImageWindow::SetFolderPrompt([&](wxWindow*, const wxString&, const wxString&) { return byWindow; });
    wxCommandEvent browse(wxEVT_BUTTON, ID_BROWSE_DESTINATION);
    workspace->ProcessWindowEvent(browse);
    ShownMessage asked, told;
    wxTEST_DIALOG(ConvertFolder(), ExpectMessageBox(&asked, wxID_NO), ExpectMessageBox(&told));

    const ProgramRun run = converttesting::Convert(
        {"--to", "xpm", "--output", std::string(byCommand.fn_str()), std::string(folder.fn_str())}, "");
    EXPECT_EQ(run.status, 1) << run.err;

    EXPECT_EQ(FileNamesIn(byWindow), FileNamesIn(byCommand));
    EXPECT_EQ(FileNamesIn(byWindow), (std::set<wxString>{wxS("IMG_0001.xpm"), wxS("a.xpm"), wxS("b.xpm")}));
    EXPECT_EQ(ReadTextFile(byWindow + wxS("/b.xpm")), "kept");
    EXPECT_EQ(ReadTextFile(byCommand + wxS("/b.xpm")), "kept");
    const std::set<wxString> refused = NamedFiles(told.message, wxString());
    EXPECT_EQ(refused, (std::set<wxString>{wxS("broken.png"), wxS("twin.bmp"), wxS("twin.png")}));
    std::set<wxString> refusedByCommand = NamedFiles(wxString::FromUTF8(run.err), wxS("tavolux-convert: "));
    // The command line names the kept file as skipped, beside the refusals.
    EXPECT_EQ(refusedByCommand.erase(wxS("b.xpm")), 1u);
    EXPECT_EQ(refusedByCommand, refused);
}

// Converting a folder where a link takes a new file's name: asked to
// replace the existing files, the conversion still writes through no link.
TEST_F(FolderConversionWindow, ReplacingNeverWritesThroughALink)
{
    const wxString outside = MakeTestDir(wxS("outside"));
    ASSERT_TRUE(WriteTextFile(outside + wxS("/victim.conf"), "precious"));
    const wxString picture = MakeImage(wxS("photo.png"), 4, 4);
    MakeImage(wxS("other.bmp"), 3, 3);
    ASSERT_EQ(symlink((outside + wxS("/victim.conf")).fn_str(), (folder + wxS("/photo.inc")).fn_str()), 0);
    Select(picture);
    ChooseType(wxS("INC"));

    ShownMessage asked, told;
    wxTEST_DIALOG(ConvertFolder(), ExpectMessageBox(&asked, wxID_YES), ExpectMessageBox(&told));
    EXPECT_EQ(asked.message, wxS("1 of the 2 new files exists already."));
    EXPECT_EQ(told.message, wxS("1 image could not be converted:\n"
                                "photo.png: Sorry, could not save this file. photo.inc is a symbolic link, so it "
                                "was left alone."));
    EXPECT_EQ(ReadTextFile(outside + wxS("/victim.conf")), "precious");
    EXPECT_TRUE(wxFileExists(folder + wxS("/other.inc")));
    EXPECT_EQ(StatusText(), wxS("Converted 1 of 2 images."));
}
