// Converting and copying through the workspace, as a user does it: select
// a file in the browser, choose a type, press Convert.
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/colour.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "engine/decodehelper.h"
#include "engine/imageconvert.h"
#include "filebrowser/browserfactory.h"
#include "app/texteditor.h"
#include "support/decoderbreakers.h"
#include "support/dialogs.h"
#include "support/fixturebuilders.h"
#include "support/photograph.h"
#include "workspacetesting.h"

namespace {

using decoderbreakers::MagickConvert;
using decoderbreakers::Quoted;

bool IsRed(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) > 200;
}

class Conversion : public WorkspaceTest
{
protected:
    void ClickConvert()
    {
        wxCommandEvent event(wxEVT_BUTTON, ID_CONVERT);
        workspace->FindWindow(ID_CONVERT)->GetEventHandler()->ProcessEvent(event);
    }

    // Clicks Convert and waits for the conversion to end and for the preview
    // of the file it selects.
    void PressConvert()
    {
        ClickConvert();
        EXPECT_TRUE(WaitFor([this] { return !workspace->IsConverting(); })) << "still converting";
        WaitForPreview();
    }

    wxString ConvertLabel() const { return workspace->FindWindow(ID_CONVERT)->GetLabel(); }

    // Presses Convert expecting one message box; returns its text.
    wxString ConvertExpectingMessage()
    {
        ShownMessage shown;
        wxTEST_DIALOG(PressConvert(), ExpectMessageBox(&shown));
        EXPECT_EQ(shown.caption, wxS("Message"));
        return shown.message;
    }

    void TypeNewSize(const wxString& width, const wxString& height)
    {
        Click(ID_USE_ORIGINAL_SIZE, false);
        Control<wxTextCtrl>(ID_NEW_WIDTH)->ChangeValue(width);
        Control<wxTextCtrl>(ID_NEW_HEIGHT)->ChangeValue(height);
    }

    wxString StatusText() const { return frame->GetStatusBar()->GetStatusText(0); }

    // What an independent reader makes of the file: "width height".
    static wxString Identify(const wxString& path)
    {
        wxArrayString output, errors;
        const wxString command = wxS("/usr/bin/identify -format \"%w %h\" \"") + path + wxS("\"");
        if (wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0 || output.empty())
            return wxS("unreadable");
        return output[0];
    }

    // The names of the folder's files, to see nothing extra was written.
    wxArrayString FilesIn(const wxString& dir) const
    {
        wxArrayString files;
        wxDir::GetAllFiles(dir, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        files.Sort();
        return files;
    }
};

TEST_F(Conversion, EveryTypeDecodesAtTheExpectedSize)
{
    const wxString png = MakeImage(wxS("photo.png"), 64, 48);
    const wxString jpg = MakeImage(wxS("picture.jpg"), 64, 48);
    struct Case
    {
        const char* type;
        const wxString* source;
        const char* output;
    };
    const Case cases[] = {
        {"XPM", &png, "photo.xpm"},  {"BMP", &png, "photo.bmp"},   {"JPEG", &png, "photo.jpg"},
        {"TIFF", &png, "photo.tif"}, {"PNG", &jpg, "picture.png"},
    };
    for (const Case& c : cases)
    {
        Select(*c.source);
        ChooseType(c.type);
        PressConvert();

        const wxString output = folder + wxS("/") + c.output;
        ASSERT_TRUE(wxFileExists(output)) << c.type;
        EXPECT_EQ(StatusText(), wxS("Successfully converted ") + output + wxS(".")) << c.type;
        EXPECT_EQ(browser->GetSelection(), output) << "the tree selects the new file";
        wxImage decoded;
        ASSERT_TRUE(decoded.LoadFile(output)) << c.type;
        EXPECT_EQ(decoded.GetSize(), wxSize(64, 48)) << c.type;
        EXPECT_EQ(Identify(output), wxS("64 48")) << c.type;
    }
}

TEST_F(Conversion, TypedSizeIsUsedExactly)
{
    Select(MakeImage(wxS("photo.png"), 640, 480));
    TypeNewSize(wxS("320"), wxS("200"));
    ChooseType(wxS("BMP"));
    PressConvert();
    EXPECT_EQ(Identify(folder + wxS("/photo.bmp")), wxS("320 200"));
}

TEST_F(Conversion, CArrayHoldsTheFilesBytesAndIgnoresTheSize)
{
    const wxString png = MakeImage(wxS("cat.png"), 8, 8);
    Select(png);
    TypeNewSize(wxS("0"), wxS("0"));
    ChooseType(wxS("INC"));
    PressConvert();

    const wxString inc = folder + wxS("/cat.inc");
    const std::string text = ReadTextFile(inc);
    EXPECT_EQ(text.rfind("static const unsigned char cat_png[] = {\n0x89, 0x50, 0x4e, 0x47, ", 0), 0u) << text;
    EXPECT_EQ(browser->GetSelection(), inc);
}

// Names beyond ASCII, one of them not even UTF-8 (a Latin-1 "caf\xe9" from
// an old disk, as the tree lists it), in the locale the program sets up for
// itself; the array is named as in any other locale.
TEST_F(Conversion, CArrayOfFilesWhoseNamesAreNotAscii)
{
    struct Case
    {
        const char* name; // the bytes on disk, below the test folder
        const char* arrayName;
    };
    const Case cases[] = {
        {"d\xc3\xafr/a.png", "a_png"},
        {"\xc3\xbcn\xc3\xaf"
         "code.png",
         "__n__code_png"},
        {"caf\xe9.png", "caf__png"},
    };
    for (const Case& c : cases)
    {
        const wxString png = folder + wxS("/") + wxString(c.name, *wxConvFileName);
        ASSERT_TRUE(wxFileName::Mkdir(wxPathOnly(png), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        MakeImage(wxFileNameFromPath(png), 8, 8, wxPathOnly(png));
    }
    for (const Case& c : cases)
    {
        const wxString png = folder + wxS("/") + wxString(c.name, *wxConvFileName);
        Select(png);
        ASSERT_EQ(browser->GetSelection(), png) << c.arrayName;
        ChooseType(wxS("INC"));
        // A failure would show a message box, which fails the test.
        PressConvert();

        const wxString inc = png.BeforeLast('.') + wxS(".inc");
        const std::string text = ReadTextFile(inc);
        EXPECT_EQ(text.rfind(std::string("static const unsigned char ") + c.arrayName + "[] = {\n0x89, 0x50, ", 0), 0u)
            << text;
        EXPECT_EQ(browser->GetSelection(), inc) << c.arrayName;
    }
}

TEST_F(Conversion, OnlyTheLastExtensionIsReplaced)
{
    Select(MakeImage(wxS("photo.backup.png"), 10, 10));
    ChooseType(wxS("BMP"));
    PressConvert();
    EXPECT_TRUE(wxFileExists(folder + wxS("/photo.backup.bmp")));
}

TEST_F(Conversion, ToACustomFolderLeavesTheTreeAlone)
{
    const wxString target = MakeTestDir(wxS("target"));
    tvImageWindow::SetFolderPrompt([&](wxWindow*, const wxString&, const wxString&) { return target; });
    const wxString png = MakeImage(wxS("photo.png"), 10, 10);
    Select(png);
    Click(ID_USE_SOURCE_FOLDER, false);
    wxCommandEvent browse(wxEVT_BUTTON, ID_BROWSE_DESTINATION);
    workspace->GetEventHandler()->ProcessEvent(browse);

    ChooseType(wxS("TIFF"));
    PressConvert();
    EXPECT_EQ(Identify(target + wxS("/photo.tif")), wxS("10 10"));
    EXPECT_EQ(browser->GetSelection(), png);
}

TEST_F(Conversion, RefusedConversionsWriteNothing)
{
    const wxString jpeg = MakeImage(wxS("cat.jpeg"), 10, 10);
    const wxString png = MakeImage(wxS("dog.png"), 10, 10);
    const wxArrayString before = FilesIn(folder);

    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"same type",
         [&] {
             Select(jpeg);
             ChooseType(wxS("JPEG"));
         },
         "Please select an image type different from the current selection's type."},
        {"zero width",
         [&] {
             Select(png);
             ChooseType(wxS("BMP"));
             TypeNewSize(wxS("0"), wxS("5"));
         },
         "Please enter a new width and height of at least one pixel."},
        {"negative height",
         [&] {
             Select(png);
             ChooseType(wxS("BMP"));
             TypeNewSize(wxS("5"), wxS("-3"));
         },
         "Please enter a new width and height of at least one pixel."},
        {"no destination folder",
         [&] {
             Click(ID_USE_ORIGINAL_SIZE, true);
             SelectFolder();
             Click(ID_USE_SOURCE_FOLDER, false);
             Select(png);
             ChooseType(wxS("BMP"));
         },
         "Please choose a destination folder."},
    };
    for (const Case& c : cases)
    {
        Click(ID_USE_SOURCE_FOLDER, true);
        c.arrange();
        frame->SetStatusText(wxS("what was there"));
        EXPECT_EQ(ConvertExpectingMessage(), c.message) << c.what;
        EXPECT_EQ(FilesIn(folder), before) << c.what;
        EXPECT_EQ(StatusText(), wxFileNameFromPath(browser->GetSelection()) + wxS(" was not converted.")) << c.what;
    }
}

// No image may have more pixels than the loader accepts, so neither may the
// size typed for one: Convert and Copy say so, and name the limit.
TEST_F(Conversion, SizeOverThePixelLimitIsRefusedForConvertAndCopy)
{
    const wxString png = MakeImage(wxS("dog.png"), 10, 10);
    const wxArrayString before = FilesIn(folder);
    const wxString limit = wxS("Please enter a new size of at most 134,217,728 pixels (width times height).");
    const struct
    {
        const char* width;
        const char* height;
    } sizes[] = {{"16385", "8192"}, {"20000", "10000"}, {"2147483647", "2147483647"}};
    for (const auto& size : sizes)
    {
        Select(png);
        ChooseType(wxS("BMP"));
        TypeNewSize(size.width, size.height);
        EXPECT_EQ(ConvertExpectingMessage(), limit) << size.width << "x" << size.height;

        ShownMessage shown;
        wxTEST_DIALOG(RunCommand(wxID_COPY), ExpectMessageBox(&shown));
        EXPECT_EQ(shown.message, limit) << size.width << "x" << size.height;
        EXPECT_EQ(FilesIn(folder), before);
    }
}

TEST_F(Conversion, VanishedSelectionIsRefusedForConvertAndCopy)
{
    const wxString png = MakeImage(wxS("gone.png"), 10, 10);
    Select(png);
    ASSERT_TRUE(wxRemoveFile(png));
    ChooseType(wxS("BMP"));
    EXPECT_EQ(ConvertExpectingMessage(), wxS("Sorry, the selected image no longer exists."));

    ShownMessage shown;
    wxTEST_DIALOG(RunCommand(wxID_COPY), ExpectMessageBox(&shown));
    EXPECT_EQ(shown.message, wxS("Sorry, the selected image no longer exists."));
    EXPECT_TRUE(FilesIn(folder).empty());
}

// A photograph written by ImageMagick as name's type outside the test
// folder, cut off three quarters through its pixels.
std::string CutPhotograph(const wxString& name)
{
    const wxString folder = MakeTestDir(wxS("whole"));
    const wxString png = folder + wxS("/photo.png");
    const wxString path = folder + wxS("/") + name;
    EXPECT_TRUE(MakePhotograph(200, 150).SaveFile(png, wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(decoderbreakers::MagickConvert(decoderbreakers::Quoted(png), "", path)) << path;
    const std::string whole = ReadTextFile(path);
    return whole.substr(0, whole.size() * 3 / 4);
}

TEST_F(Conversion, BrokenFilesCannotBeLoaded)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        // The readers refuse pixel data that ends early, rather than
        // writing a picture filled out with grey.
        {"cut.jpg", CutPhotograph(wxS("cut.jpg"))},
        {"cut.png", CutPhotograph(wxS("cut.png"))},
        {"cut.gif", CutPhotograph(wxS("cut.gif"))},
        {"cut.webp", CutPhotograph(wxS("cut.webp"))},
        {"empty.png", ""},
        {"text.jpg", "just some text, not a picture\n"},
        {"truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10", 20)},
        {"garbage.bmp", "BM garbage garbage garbage"},
        {"huge.pnm", "P6\n60000 60000\n255\n\x01\x02\x03"},
        {"empty.webp", ""},
        {"text.heic", "just some text, not a picture\n"},
        {"huge.jxl", fixtures::JxlClaiming(60000, 60000)},
        {"huge.svg", fixtures::SvgClaiming(100000, 100000)},
        {"nested.svg", fixtures::SvgNested(100000)},
    };
    // All written first: the tree lists a folder once, so a file made later
    // could not be selected.
    for (const Case& c : cases)
        ASSERT_TRUE(WriteTextFile(folder + wxS("/") + c.name, c.bytes));
    ChooseType(wxS("TIFF"));
    for (const Case& c : cases)
    {
        const wxString path = folder + wxS("/") + c.name;
        Select(path);
        ASSERT_EQ(browser->GetSelection(), path);
        ASSERT_TRUE(workspace->CanConvertSelection()) << c.name;
        EXPECT_EQ(ConvertExpectingMessage(), wxS("Sorry, could not load this image file.")) << c.name;
        // Not the stale "Converting ..." of the attempt.
        EXPECT_EQ(StatusText(), wxString(c.name) + wxS(" was not converted.")) << c.name;

        ShownMessage shown;
        wxTEST_DIALOG(RunCommand(wxID_COPY), ExpectMessageBox(&shown));
        EXPECT_EQ(shown.message, wxS("Sorry, could not load this image file.")) << c.name;
    }
}

// Two-byte samples, which the toolkit read as one byte each (a black
// picture), are scaled to 8 bits.
TEST_F(Conversion, DeepSamplesAreScaledToEightBits)
{
    const std::string pixel = std::string("\xFF\xFF\x40\x00\x01\x00", 6);
    std::string pixels;
    for (int i = 0; i < 4 * 4; ++i)
        pixels += pixel;
    const wxString path = folder + wxS("/deep.pnm");
    ASSERT_TRUE(WriteTextFile(path, "P6\n4 4\n65535\n" + pixels));
    Select(path);
    ChooseType(wxS("PNG"));
    PressConvert();

    wxImage converted;
    ASSERT_TRUE(converted.LoadFile(folder + wxS("/deep.png"), wxBITMAP_TYPE_PNG));
    ASSERT_EQ(converted.GetSize(), wxSize(4, 4));
    EXPECT_EQ(wxColour(converted.GetRed(3, 3), converted.GetGreen(3, 3), converted.GetBlue(3, 3)),
              wxColour(255, 64, 1));
}

// A photograph stored in each of the eight ways a camera or an editor
// stores one, with its orientation tag: the converted PNG stands upright,
// its red corner top left.
TEST_F(Conversion, PhotosAreWrittenUpright)
{
    const wxString upright = MakeTestDir(wxS("upright")) + wxS("/upright.png");
    ASSERT_TRUE(MagickConvert("-size 120x60 xc:white -fill red -draw 'rectangle 0,0 29,14'", "PNG24", upright));
    // How ImageMagick turns the upright picture into the stored one.
    const char* const storedFrom[] = {"",           "-flop",       "-rotate 180", "-flip",
                                      "-transpose", "-rotate 270", "-transverse", "-rotate 90"};
    std::vector<wxString> photos;
    for (int orientation = 1; orientation <= 8; ++orientation)
    {
        const wxString stored = MakeTestDir(wxS("stored")) + wxS("/stored.jpg");
        ASSERT_TRUE(
            MagickConvert(Quoted(upright) + " " + storedFrom[orientation - 1] + " -quality 95", "JPEG", stored));
        photos.push_back(folder + wxString::Format(wxS("/photo%d.jpg"), orientation));
        ASSERT_TRUE(WriteTextFile(photos.back(), fixtures::WithExifOrientation(ReadTextFile(stored), orientation)));
    }
    ChooseType(wxS("PNG"));
    for (const wxString& photo : photos)
    {
        SCOPED_TRACE(photo.utf8_string());
        Select(photo);
        ASSERT_EQ(browser->GetSelection(), photo);
        EXPECT_EQ(Text(ID_ORIGINAL_WIDTH), wxS("120"));
        EXPECT_EQ(Text(ID_ORIGINAL_HEIGHT), wxS("60"));
        PressConvert();

        wxImage converted;
        ASSERT_TRUE(converted.LoadFile(photo.BeforeLast('.') + wxS(".png"), wxBITMAP_TYPE_PNG));
        ASSERT_EQ(converted.GetSize(), wxSize(120, 60));
        EXPECT_TRUE(IsRed(converted, 5, 5));
        for (const wxPoint& corner : {wxPoint(114, 5), wxPoint(5, 54), wxPoint(114, 54)})
            EXPECT_TRUE(IsWhite(converted, corner.x, corner.y)) << corner.x << "," << corner.y;
    }
}

// A picture's type is what its content says, whatever its name: a PNG
// named .pbm is a PNG already, and a JPEG named .png would be written over
// itself.
TEST_F(Conversion, TheContentTellsTheType)
{
    const wxString made = MakeTestDir(wxS("made"));
    const std::string halves = "-size 32x24 xc:red -size 32x24 xc:blue +append";
    const struct
    {
        const char* name;
        const char* format;
        const char* type;
        // The message shown, or none when the conversion is written.
        const char* message;
    } cases[] = {
        {"png.pbm", "PNG24", "BMP", nullptr},
        {"png.pbm", "PNG24", "PNG", "Please select an image type different from the current selection's type."},
        {"jpeg.png", "JPEG", "BMP", nullptr},
        {"jpeg.png", "JPEG", "PNG", "Please select an image type different from the current selection's type."},
        {"photo", "JPEG", "PNG", nullptr},
        {"gif.txt", "GIF", "TIFF", nullptr},
        {"drawing", "SVG", "XPM", nullptr},
        {"notes.png", "TEXT", "BMP", "Sorry, could not load this image file."},
    };
    // All written first: the tree lists a folder once.
    for (const auto& c : cases)
    {
        const wxString path = folder + wxS("/") + c.name;
        if (std::string(c.format) == "SVG")
            ASSERT_TRUE(WriteTextFile(path, "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='24'>"
                                            "<rect width='32' height='24' fill='red'/>"
                                            "<rect x='32' width='32' height='24' fill='blue'/></svg>"));
        else if (std::string(c.format) == "TEXT")
            ASSERT_TRUE(WriteTextFile(path, "Not a picture.\n"));
        else if (!wxFileExists(path))
        {
            const wxString source = made + wxS("/source");
            ASSERT_TRUE(MagickConvert(halves, c.format, source));
            ASSERT_TRUE(wxRenameFile(source, path));
        }
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " to " + c.type);
        const wxString path = folder + wxS("/") + c.name;
        Select(path);
        ASSERT_EQ(browser->GetSelection(), path);
        ASSERT_TRUE(workspace->CanConvertSelection());
        ChooseType(c.type);
        if (c.message)
        {
            const wxArrayString before = FilesIn(folder);
            EXPECT_EQ(ConvertExpectingMessage(), c.message);
            EXPECT_EQ(FilesIn(folder), before);
            continue;
        }
        const wxString destination = tvMakeDestinationPath(folder, path, c.type);
        PressConvert();
        wxImage converted;
        ASSERT_TRUE(converted.LoadFile(destination)) << destination;
        ASSERT_EQ(converted.GetSize(), wxSize(64, 24));
        EXPECT_TRUE(IsRed(converted, 8, 12));
        EXPECT_GT(converted.GetBlue(56, 12), 200);
        EXPECT_LT(converted.GetRed(56, 12), 60);
    }
}

// Without its helper, the program converts no SVG or JPEG XL file, and
// says so as for any file it cannot read.
TEST_F(Conversion, WithoutTheDecodingHelperSvgAndJpegXlCannotBeLoaded)
{
    // Made before the tree reads the home folder, read only once it is opened.
    const wxString later = MakeTestDir(wxS("later"));
    const wxString svg = folder + wxS("/drawing.svg");
    ASSERT_TRUE(WriteTextFile(svg, "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                                   "<rect width='40' height='20' fill='red'/></svg>"));
    const wxString jxl = folder + wxS("/photo.jxl");
    ASSERT_TRUE(decoderbreakers::VipsCopy(svg, jxl));
    {
        // The built helper comes back whatever fails here, for the tests after.
        struct HelperAway
        {
            const wxString built = tvGetDecodeHelperPath();
            ~HelperAway() { tvSetDecodeHelperPath(built); }
        } away;
        tvSetDecodeHelperPath(folder + wxS("/no-such-helper"));
        ChooseType(wxS("PNG"));
        for (const wxString& path : {svg, jxl})
        {
            Select(path);
            ASSERT_EQ(browser->GetSelection(), path);
            EXPECT_EQ(ConvertExpectingMessage(), wxS("Sorry, could not load this image file.")) << path;
        }
    }
    // With it, they convert: copies in a folder the tree has not read yet,
    // so neither preview nor prefetch has seen them without the helper.
    const wxString svgCopy = later + wxS("/copy.svg");
    const wxString jxlCopy = later + wxS("/copy.jxl");
    ASSERT_TRUE(wxCopyFile(svg, svgCopy));
    ASSERT_TRUE(wxCopyFile(jxl, jxlCopy));
    ChooseType(wxS("BMP"));
    for (const wxString& path : {svgCopy, jxlCopy})
    {
        Select(path);
        PressConvert();
        EXPECT_EQ(Identify(path.BeforeLast('.') + wxS(".bmp")), wxS("40 20")) << path;
    }
}

TEST_F(Conversion, UnwritableDestinationKeepsWhatWasThere)
{
    const wxString png = MakeImage(wxS("photo.png"), 10, 10);
    // A folder where the output file would go: nothing can replace it.
    ASSERT_TRUE(wxFileName::Mkdir(folder + wxS("/photo.bmp")));
    Select(png);
    ChooseType(wxS("BMP"));
    EXPECT_EQ(ConvertExpectingMessage(), wxS("Sorry, could not save this file."));
    EXPECT_TRUE(wxDirExists(folder + wxS("/photo.bmp")));

    // A destination folder that does not exist.
    const wxString missing = folder + wxS("/missing");
    tvImageWindow::SetFolderPrompt([&](wxWindow*, const wxString&, const wxString&) { return missing; });
    Click(ID_USE_SOURCE_FOLDER, false);
    wxCommandEvent browse(wxEVT_BUTTON, ID_BROWSE_DESTINATION);
    workspace->GetEventHandler()->ProcessEvent(browse);
    for (const char* type : {"XPM", "INC"})
    {
        ChooseType(type);
        EXPECT_EQ(ConvertExpectingMessage(), wxS("Sorry, could not save this file.")) << type;
    }
    EXPECT_FALSE(wxDirExists(missing));
}

TEST_F(Conversion, CopyPutsTheImageOnTheClipboardAtTheChosenSize)
{
    const wxString png = MakeImage(wxS("photo.png"), 64, 48);
    Select(png);
    TypeNewSize(wxS("20"), wxS("10"));
    RunCommand(wxID_COPY);
    EXPECT_EQ(StatusText(), wxS("Successfully copied ") + png + wxS(" to the clipboard."));

    // Another program reads it back; this one serves the data meanwhile.
    const wxString pasted = folder + wxS("/pasted.png");
    wxArrayString output, errors;
    const long status = wxExecute(wxS("sh -c \"xclip -selection clipboard -t image/png -o > '") + pasted + wxS("'\""),
                                  output, errors, wxEXEC_SYNC);
    ASSERT_EQ(status, 0) << (errors.empty() ? std::string() : errors[0].utf8_string());
    EXPECT_EQ(Identify(pasted), wxS("20 10"));
}

// A long conversion runs while the window goes on: the status bar follows
// it, and Convert, turned into Cancel, stops it with the file that was at
// the destination as it was and no other file left behind.
TEST_F(Conversion, LongConversionShowsProgressAndCancelKeepsTheOldFile)
{
    const wxString png = MakeImage(wxS("big.png"), 6000, 4000);
    const wxString bmp = folder + wxS("/big.bmp");
    ASSERT_TRUE(WriteTextFile(bmp, "the old file"));
    const wxArrayString before = FilesIn(folder);
    Select(png);
    ChooseType(wxS("BMP"));

    ClickConvert();
    ASSERT_TRUE(workspace->IsConverting());
    EXPECT_EQ(ConvertLabel(), wxS("&Cancel"));
    EXPECT_TRUE(Enabled(ID_CONVERT));
    ASSERT_TRUE(WaitFor([&] { return StatusText().Matches(wxS("Converting big.png... *%")); })) << StatusText();

    ClickConvert();
    ASSERT_TRUE(WaitFor([&] { return !workspace->IsConverting(); }));
    EXPECT_EQ(ReadTextFile(bmp), "the old file");
    EXPECT_EQ(FilesIn(folder), before);
    EXPECT_EQ(ConvertLabel(), wxS("&Convert"));
    EXPECT_EQ(StatusText(), wxS("Converting big.png was cancelled."));
    EXPECT_EQ(browser->GetSelection(), png);
}

// The conversion converts what was selected when it started, wherever the
// user goes meanwhile; its new file joins the tree, but the selection stays
// where the user went: on another picture, or in an XPM file whose text
// they are editing, which must not be thrown away.
TEST_F(Conversion, SelectionMovingOnDuringAConversionStaysWhereTheUserWent)
{
    const wxString xpm = MakeImage(wxS("icon.xpm"), 4, 4);
    const struct
    {
        const char* movesTo;
        bool edits;
    } cases[] = {{"other.png", false}, {"icon.xpm", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.movesTo);
        const wxString png = MakeImage(wxS("big.png"), 3000, 2000);
        const wxString other = MakeImage(wxS("other.png"), 10, 10);
        const wxString movesTo = folder + wxS("/") + c.movesTo;
        ASSERT_TRUE(!wxFileExists(folder + wxS("/big.bmp")) || wxRemoveFile(folder + wxS("/big.bmp")));
        Select(png);
        ChooseType(wxS("BMP"));

        ClickConvert();
        ASSERT_TRUE(workspace->IsConverting());
        Select(movesTo);
        if (c.edits)
        {
            workspace->GetNotebook()->SetSelection(1);
            ASSERT_EQ(workspace->GetXPMFilename(), xpm);
            workspace->GetTextEditor()->AppendText(wxS("/* typed */"));
            ASSERT_TRUE(workspace->GetImageModified());
        }
        ASSERT_TRUE(WaitFor([&] { return !workspace->IsConverting(); }));
        wxYield();

        EXPECT_EQ(Identify(folder + wxS("/big.bmp")), wxS("3000 2000"));
        EXPECT_FALSE(wxFileExists(folder + wxS("/other.bmp")));
        EXPECT_EQ(StatusText(), wxS("Successfully converted ") + folder + wxS("/big.bmp."));
        EXPECT_EQ(browser->GetSelection(), movesTo);
        EXPECT_FALSE(browser->IsPreviewPending());
        EXPECT_TRUE(TreeLists(wxS("big.bmp")));
        if (c.edits)
        {
            EXPECT_TRUE(workspace->GetImageModified());
            EXPECT_TRUE(workspace->GetTextEditor()->GetValue().EndsWith(wxS("/* typed */")));
            // Done with it: the typed text is dropped, as the user says.
            workspace->SetImageModified(false);
        }
        workspace->GetNotebook()->SetSelection(0);
    }
}

// The new file takes its sorted place in the tree, whose folder is not read
// again: a file another program wrote since the folder was listed stays
// unlisted.
TEST_F(Conversion, NewFileJoinsTheTreeWithoutRereadingTheFolder)
{
    const wxString png = MakeImage(wxS("b.png"), 8, 8);
    MakeImage(wxS("A.png"), 8, 8);
    MakeImage(wxS("c.png"), 8, 8);
    Select(png);
    ASSERT_TRUE(WriteTextFile(folder + wxS("/bb.png"), "written by another program"));
    ChooseType(wxS("XPM"));
    PressConvert();

    const wxString xpm = folder + wxS("/b.xpm");
    ASSERT_EQ(browser->GetSelection(), xpm);
    wxTreeCtrl* tree = browser->GetDirCtrl()->GetTreeCtrl();
    const wxTreeItemId parent = tree->GetItemParent(tree->GetSelection());
    wxArrayString listed;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextChild(parent, cookie))
        listed.push_back(tree->GetItemText(item));
    EXPECT_EQ(wxJoin(listed, ' '), wxS("A.png b.png b.xpm c.png"));

    // Converting again finds the item instead of adding another.
    Select(png);
    PressConvert();
    EXPECT_EQ(browser->GetSelection(), xpm);
    EXPECT_EQ(tree->GetChildrenCount(parent, false), 4u);
}

// Closing the frame while a conversion runs stops it: no hang, no file.
TEST_F(Conversion, ClosingDuringAConversionStopsItAndLeavesNothing)
{
    const wxString png = MakeImage(wxS("big.png"), 6000, 4000);
    Select(png);
    ChooseType(wxS("TIFF"));
    ClickConvert();
    ASSERT_TRUE(workspace->IsConverting());

    frame->Close(true);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr);
    EXPECT_EQ(FilesIn(folder), wxArrayString(1, &png));

    frame =
        new apMainFrame(nullptr, wxID_ANY, wxS("Tavolux"), wxDefaultPosition, wxSize(800, 700), wxDEFAULT_FRAME_STYLE);
}

} // namespace

namespace {

// A conversion never writes through a symbolic link at its new file's name,
// wherever the link points: the link and what it names stay as they were,
// and the user is told why nothing was written.
TEST_F(Conversion, ALinkAtTheNewFilesNameIsNeverWrittenThrough)
{
    const wxString outside = MakeTestDir(wxS("outside"));
    ASSERT_TRUE(WriteTextFile(outside + wxS("/keep.txt"), "kept"));
    ASSERT_TRUE(WriteTextFile(folder + wxS("/inside.txt"), "kept too"));
    const struct
    {
        const char* picture;
        const char* linkName;
        wxString target;
    } cases[] = {
        {"out.png", "out.xpm", outside + wxS("/keep.txt")},
        {"in.png", "in.xpm", wxS("inside.txt")},
        {"gone.png", "gone.xpm", wxS("nowhere/at/all.xpm")},
    };
    for (const auto& c : cases)
    {
        MakeImage(c.picture, 6, 6);
        ASSERT_EQ(symlink(c.target.fn_str(), (folder + wxS("/") + c.linkName).fn_str()), 0);
    }
    ChooseType(wxS("XPM"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.picture);
        Select(folder + wxS("/") + c.picture);
        EXPECT_EQ(ConvertExpectingMessage(), wxString::Format(wxS("Sorry, could not save this file. %s is a symbolic "
                                                                  "link, so it was left alone."),
                                                              c.linkName));
        EXPECT_EQ(StatusText(), wxString(c.picture) + wxS(" was not converted."));
        wxStructStat status;
        ASSERT_EQ(wxLstat(folder + wxS("/") + c.linkName, &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode));
    }
    EXPECT_EQ(ReadTextFile(outside + wxS("/keep.txt")), "kept");
    EXPECT_EQ(ReadTextFile(folder + wxS("/inside.txt")), "kept too");
    EXPECT_FALSE(wxFileExists(folder + wxS("/nowhere/at/all.xpm")));
}

} // namespace
