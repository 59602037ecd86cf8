// The application object's resource loaders, and the About page that the
// main frame builds from the archive's "splash.htm".
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/cshelp.h>
#include <wx/filefn.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/htmlwin.h>
#include <wx/utils.h>

#include "app/imagewindow.h"
#include "app/mainframe.h"
#include "support/resourcetesting.h"
#include "app/tavolux.h"
#include "support/testenv.h"

namespace {

// Start-up registers the "#zip:" handler; these tests start no program.
void EnsureArchiveHandler()
{
    // The handler is added only when no handler yet accepts an archive path, so repeated SetUp
    // calls do not stack handlers.
    if (!wxFileSystem::HasHandlerForPath(wxS("x.zip#zip:y")))
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
}

// Each archive goes into a new application folder as tavolux.bin.
class AppResourceLoaders : public ResourceFolderTest
{
protected:
    // Each test's folder is called "Resources" and holds the archive as tavolux.bin. OpenFolder
    // makes that folder the application folder.
    AppResourceLoaders() : ResourceFolderTest(wxS("Resources"), wxS("tavolux.bin")) {}

    void SetUp() override { EnsureArchiveHandler(); }
    void OpenFolder() override { wxGetApp().SetAppDir(dir); }
};

TEST_F(AppResourceLoaders, PicturesComeFromTheArchiveThenFromLooseFiles)
{
    UsePictureSources();
    // The resources file name is the application folder joined with tavolux.bin.
    EXPECT_EQ(wxGetApp().GetAppResourcesFilename(), dir + wxS("/tavolux.bin"));

    // Each loader as one call, as PictureLookupCase describes.
    struct Loader
    {
        const char* what;
        std::function<bool(const wxString& name, bool preset, wxSize& size)> load;
    };
    // Each loader starts from an empty image or a 7×7 one, so a case can check what a failed load
    // leaves behind. A size of 0×0 stands for no usable picture.
    const Loader loaders[] = {
        {"LoadBitmapResource",
         [](const wxString& name, bool preset, wxSize& size) {
             wxBitmap bitmap = preset ? wxBitmap(wxImage(7, 7)) : wxBitmap();
             const bool ok = wxGetApp().LoadBitmapResource(bitmap, name, wxBITMAP_TYPE_BMP);
             size = bitmap.IsOk() ? bitmap.ConvertToImage().GetSize() : wxSize(0, 0);
             return ok;
         }},
        {"LoadImageResource",
         [](const wxString& name, bool preset, wxSize& size) {
             wxImage image = preset ? wxImage(7, 7) : wxImage();
             // Any type: telling types apart takes a stream that can seek,
             // which archive members are not.
             const bool ok = wxGetApp().LoadImageResource(image, name);
             size = image.IsOk() ? image.GetSize() : wxSize(0, 0);
             return ok;
         }},
    };
    // The capture must stay empty through both loaders and every lookup case.
    LogCapture log;
    for (const Loader& loader : loaders)
        for (const PictureLookupCase& c : kPictureLookupCases)
        {
            SCOPED_TRACE(std::string(loader.what) + ", " + c.why);
            wxSize size;
            EXPECT_EQ(loader.load(c.name, c.preset, size), c.expected);
            EXPECT_EQ(size, c.size);
        }
    // Failure shows in the result only.
    EXPECT_TRUE(log.Shown().empty());
}

// Bytes become characters one for one: a UTF-8 é stays the two characters U+00C3 and U+00A9, and a
// NUL ends the text, so "ab\0cd" reads as "ab". both.htm exists in both places and the archive
// copy wins, while loose.htm is found only as a loose file.
TEST_F(AppResourceLoaders, TextIsOneCharacterPerByte)
{
    UseArchive({{"utf8.htm", "caf\xc3\xa9"},
                {"latin1.htm", "caf\xe9"},
                {"nul.htm", std::string("ab\0cd", 5)},
                {"both.htm", "from the archive"}});
    AddLooseFile(wxS("loose.htm"), "loose caf\xc3\xa9");
    AddLooseFile(wxS("both.htm"), "loose");

    const std::vector<TextLookupCase> cases = {
        // The two bytes of a UTF-8 letter stay two characters.
        {"utf8.htm", true, wxString(L"caf\u00c3\u00a9")},
        {"latin1.htm", true, wxString(L"caf\u00e9")},
        {"nul.htm", true, wxS("ab")},
        {"both.htm", true, wxS("from the archive")},
        {"loose.htm", true, wxString(L"loose caf\u00c3\u00a9")},
        {"nowhere.htm", false, kTextBefore},
    };
    ExpectTextLookups(wxGetApp(), cases);

    wxString text = kTextBefore;
    // Nothing in this test was loaded with the memory flag, so the memory lookup fails and leaves
    // text as it was.
    EXPECT_FALSE(wxGetApp().GetMemoryTextResource(wxS("utf8.htm"), text));
    EXPECT_EQ(text, kTextBefore);
}

TEST_F(AppResourceLoaders, CopyTextResourceToFileCopiesMembersOnly)
{
    ExpectCopiesMembersOnly(wxGetApp());
}

// With the memory flag, the loaded bytes are stored under "memory:" plus the resource name. The
// bitmap is stored as a BMP that decodes back to 4×3, and a missing resource stores "<missing>"
// under its name.
TEST_F(AppResourceLoaders, MemoryFlagStoresWhatWasLoaded)
{
    UseArchive({{"about.htm", "caf\xc3\xa9 \xe9"}, {"pic.bmp", BmpBytes(4, 3)}});
    LogCapture log;

    wxString text;
    ASSERT_TRUE(wxGetApp().LoadTextResource(text, wxS("about.htm"), true));
    // A second load replaces the stored file instead of complaining.
    ASSERT_TRUE(wxGetApp().LoadTextResource(text, wxS("about.htm"), true));
    EXPECT_EQ(ReadLocation(wxS("memory:about.htm")), "caf\xc3\xa9 \xe9");

    wxBitmap bitmap;
    ASSERT_TRUE(wxGetApp().LoadBitmapResource(bitmap, wxS("pic.bmp"), wxBITMAP_TYPE_BMP, true));
    const std::string stored = ReadLocation(wxS("memory:pic.bmp"));
    wxMemoryInputStream stream(stored.data(), stored.size());
    const wxImage image(stream, wxBITMAP_TYPE_BMP);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(4, 3));

    wxString missing;
    EXPECT_FALSE(wxGetApp().LoadTextResource(missing, wxS("nowhere.htm"), true));
    EXPECT_EQ(ReadLocation(wxS("memory:nowhere.htm")), "<missing>");
    EXPECT_TRUE(log.Shown().empty());
}

// Compiler dates pad one-digit days with a blank, as in "Jan  1 2021". The formatter keeps a
// single blank, and the regex checks that the real build date has no leading zero or double blank.
TEST(BuildDate, CompilerDateWithSingleBlanks)
{
    EXPECT_EQ(apFormatBuildDate("Dec 10 2020"), wxS("Dec 10 2020"));
    EXPECT_EQ(apFormatBuildDate("Jan  1 2021"), wxS("Jan 1 2021"));
    EXPECT_TRUE(std::regex_match(apBuildDate().utf8_string(), std::regex("[A-Z][a-z]{2} [1-9][0-9]? [0-9]{4}")))
        << apBuildDate();
}

// Every frame made by AboutPageOfNewFrame is kept in frames and destroyed in TearDown.
class SplashPage : public AppResourceLoaders
{
protected:
    void SetUp() override
    {
        AppResourceLoaders::SetUp();
        // The workspace gives its windows help texts.
        delete wxHelpProvider::Set(new wxSimpleHelpProvider);
    }

    void TearDown() override
    {
        for (apMainFrame* frame : frames)
            frame->Destroy();
    }

    // The About page, as text, of a new main frame (whose constructor fills
    // it) in the current application folder.
    wxString AboutPageOfNewFrame()
    {
        frames.push_back(new apMainFrame(nullptr, wxID_ANY, wxS("Tavolux"), wxPoint(30, 40), wxSize(500, 400),
                                         wxDEFAULT_FRAME_STYLE));
        return frames.back()->GetImageBrowserWindow()->GetHtmlAboutWindow()->ToText();
    }

    std::vector<apMainFrame*> frames;
};

// Each $VERSION$ and $DATE$ must be replaced, including adjacent ones, while partial tokens such
// as "$VERSION" and "DATE$" stay as written.
TEST_F(SplashPage, PlaceholdersAreReplacedWhereverTheyAre)
{
    const std::string date = apBuildDate().utf8_string();
    struct Case
    {
        std::string page;
        std::string text;
    };
    const Case cases[] = {
        {"<p>Version $VERSION$, again $VERSION$, built $DATE$.</p>", "Version 1.06, again 1.06, built " + date + "."},
        {"<p>$DATE$$VERSION$$DATE$</p>", date + "1.06" + date},
        {"<p>No placeholders; $VERSION and DATE$ stay.</p>", "No placeholders; $VERSION and DATE$ stay."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        UseArchive({{"splash.htm", c.page}});
        EXPECT_EQ(AboutPageOfNewFrame().Strip(wxString::both), wxString::FromUTF8(c.text));
        // Relative references in the page resolve in the application folder.
        EXPECT_EQ(wxGetCwd(), dir);
    }
}

TEST_F(SplashPage, DamagedArchivesLeaveThePageEmptyWithoutMessages)
{
    const std::string realArchive = ReadTextFile(TAVOLUX_RESOURCES_DIR "/tavolux.bin");
    ASSERT_GT(realArchive.size(), 1000u);

    // Pages as long as the About page may be, and far longer.
    const auto pageOfLength = [](size_t length) {
        std::string page = "<p>start</p>\n";
        while (page.size() < length - 11)
            page += "<p>A paragraph of filler text for a long page.</p>\n";
        page.resize(length - 11, ' ');
        return page + "<p>end</p>\n";
    };
    std::string allBytes;
    // Every byte value appears once, from 255 down to 0, so the NUL comes last.
    for (int byte = 255; byte >= 0; --byte)
        allBytes += static_cast<char>(byte);

    struct Case
    {
        const char* what;
        bool exists;
        std::string archive;
        // What the page shows: nothing, or a check of its text.
        std::function<bool(const wxString&)> shows;
    };
    const auto empty = [](const wxString& text) {
        return text.empty();
    };
    // Cases listed in builtArchives get a real ZIP, and their archive field is not used. The other
    // cases write their archive field to tavolux.bin as raw bytes.
    const Case cases[] = {
        {"no application folder", false, "", empty},
        {"no archive", false, "", empty},
        {"empty archive", true, "", empty},
        {"not a ZIP", true, "<p>This is no archive.</p>", empty},
        {"cut after 30 bytes", true, realArchive.substr(0, 30), empty},
        {"cut in half", true, realArchive.substr(0, realArchive.size() / 2), empty},
        {"end record cut off", true, realArchive.substr(0, realArchive.size() - 12), empty},
        {"no splash.htm in it", true, "", empty},
        {"not UTF-8", true, "",
         [](const wxString& text) {
             return text == wxString(L"Caf\u00e9 cr\u00e8me");
         }},
        {"NUL ends the page", true, "",
         [](const wxString& text) {
             return text.Contains(wxS("before")) && !text.Contains(wxS("after"));
         }},
        {"every byte value", true, "",
         [](const wxString& text) {
             return !text.empty();
         }},
        {"64 KiB", true, "",
         [](const wxString& text) {
             return text.StartsWith(wxS("start")) && text.EndsWith(wxS("end"));
         }},
        // Would take minutes to lay out.
        {"several megabytes", true, "", empty},
    };
    const std::map<std::string, ZipMembers> builtArchives = {
        {"no splash.htm in it", {{"other.htm", "<p>other</p>"}}},
        {"not UTF-8", {{"splash.htm", "<p>Caf\xe9 cr\xe8me</p>"}}},
        {"NUL ends the page", {{"splash.htm", std::string("<p>before</p>\0<p>after</p>", 26)}}},
        {"every byte value", {{"splash.htm", allBytes}}},
        {"64 KiB", {{"splash.htm", pageOfLength(64 * 1024)}}},
        {"several megabytes", {{"splash.htm", pageOfLength(4 * 1024 * 1024)}}},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto built = builtArchives.find(c.what);
        if (built != builtArchives.end())
        {
            UseArchive(built->second);
        }
        else
        {
            dir = MakeTestDir(wxS("Resources"));
            // This case points the application at a folder below the test folder that is never
            // created.
            if (std::string(c.what) == "no application folder")
                dir += wxS("/missing");
            if (c.exists)
            {
                ASSERT_TRUE(WriteTextFile(dir + wxS("/tavolux.bin"), c.archive));
            }
            wxGetApp().SetAppDir(dir);
        }

        LogCapture log;
        const wxString text = AboutPageOfNewFrame().Strip(wxString::both);
        EXPECT_TRUE(c.shows(text)) << text.Left(200);
        EXPECT_FALSE(text.Contains(wxS("$VERSION$")) || text.Contains(wxS("$DATE$")));
        const std::vector<wxString> shown = log.Shown();
        // gtest builds the failure message only when the check fails, so front() is called only
        // when shown has an entry.
        EXPECT_TRUE(shown.empty()) << shown.front();
    }
}

// Runs the real start-up against the bundled archive, with TAVOLUXDIR pointing at the bin folder
// next to the resources. The page must contain the version and the build date, with no "$" left
// over, and the logo must load as a 64×64 image.
TEST(SplashPageAtStartUp, ShowsVersionAndBuildDateFromTheBundlesArchive)
{
    wxSetEnv(wxS("TAVOLUXDIR"), TAVOLUX_RESOURCES_DIR "/../bin");
    LogCapture log;
    ASSERT_TRUE(wxGetApp().OnInit());
    apMainFrame* frame = wxDynamicCast(wxGetApp().GetTopWindow(), apMainFrame);
    ASSERT_NE(frame, nullptr);

    const wxString text = frame->GetImageBrowserWindow()->GetHtmlAboutWindow()->ToText();
    EXPECT_TRUE(text.Contains(wxS("Tavolux")));
    EXPECT_TRUE(text.Contains(wxS("Version 1.06"))) << text;
    EXPECT_TRUE(text.Contains(wxS("Built ") + apBuildDate())) << text;
    EXPECT_FALSE(text.Contains(wxS("$")));

    // The page's logo is in the archive, in a format start-up can read.
    wxImage logo;
    EXPECT_TRUE(wxGetApp().LoadImageResource(logo, wxS("tavolux-logo.xpm")));
    EXPECT_EQ(logo.GetSize(), wxSize(64, 64));

    const std::vector<wxString> shown = log.Shown();
    EXPECT_TRUE(shown.empty()) << shown.front();
}

} // namespace
