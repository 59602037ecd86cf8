// wxAppResources: archive members before loose files, UTF-8 text, the
// double-size bitmap lookup, the error line for bitmaps, damaged archives.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datautils/appresources.h"
#include "uiutils/hidpi.h"
#include "support/resourcetesting.h"
#include "support/testenv.h"

namespace {

// Forces the display's bitmap scale for one test (1: scale 1, 2: scale 2).
class BitmapScaleMode
{
public:
    // Saves the global mode before overwriting it, so the destructor can put it back when the
    // test's scope ends; without the restore, every later test in the process would run at the
    // forced scale.
    explicit BitmapScaleMode(int mode) : m_saved(HiDPI::sm_retinaBitmapMode) { HiDPI::sm_retinaBitmapMode = mode; }
    ~BitmapScaleMode() { HiDPI::sm_retinaBitmapMode = m_saved; }

private:
    // The mode that was in force before this object set its own.
    int m_saved;
};

// Reads the size through an image rather than from the bitmap itself, and gives 0 by 0 for an
// invalid bitmap, so that a failed load compares equal to an expected empty size.
wxSize PixelSize(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? bitmap.ConvertToImage().GetSize() : wxSize(0, 0);
}

// Each archive goes into a new folder (with a blank in its name, so
// locations need escaping) as res.zip; resources are initialised on it.
class AppResources : public ResourceFolderTest
{
protected:
    // The blank in the folder name is what makes escaping matter: the names test shows a blank
    // becoming %20 in the URL but staying as it is in the file name.
    AppResources() : ResourceFolderTest(wxS("my res"), wxS("res.zip")) {}

    // Init gets the archive's bare name, which is joined to the folder; the names test shows an
    // absolute archive path would replace the folder instead.
    void OpenFolder() override { resources.Init(dir, wxS("res.zip")); }

    // One object per test, used by every lookup; the picture loaders below take it by reference.
    wxAppResources resources;
};

TEST(AppResourcesNames, LocationsJoinFolderArchiveAndMember)
{
    struct Case
    {
        const char* dir;
        const char* archive;
        const char* filename;
        const char* url;
    };
    const Case cases[] = {
        {"/x/Resources", "tavolux.bin", "/x/Resources/tavolux.bin", "file:///x/Resources/tavolux.bin"},
        {"/x/Resources/", "tavolux.bin", "/x/Resources/tavolux.bin", "file:///x/Resources/tavolux.bin"},
        {"/x/Resources", "/other/pack.zip", "/other/pack.zip", "file:///other/pack.zip"},
        {"/x/My Resources", "sub/t.bin", "/x/My Resources/sub/t.bin", "file:///x/My%20Resources/sub/t.bin"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dir + std::string(" + ") + c.archive);
        wxAppResources resources;
        // Init must succeed here although none of these folders exist.
        ASSERT_TRUE(resources.Init(c.dir, c.archive));
        // The folder is kept as given, trailing slash included, even though the file name and URL
        // drop it.
        EXPECT_EQ(resources.GetAppDir(), c.dir);
        EXPECT_EQ(resources.GetAppResourcesFilename(), c.filename);
        EXPECT_EQ(resources.GetAppResourcesURL(), c.url);
        // A member's full name is the archive URL, then #zip:, then the member path unchanged.
        EXPECT_EQ(resources.GetFullResourceName(wxS("b/tool.png")), wxString(c.url) + wxS("#zip:b/tool.png"));
    }

    wxAppResources resources;
    resources.Init(wxS("/x/"), wxS("t.bin"));
    // A separator is added only when the folder does not already end in one, and a slash at the
    // start of the name is never removed: with folder "/x/", "/a.wav" gives "/x//a.wav", while
    // with "/x" it gives "/x/a.wav".
    EXPECT_EQ(resources.GetFullAppPath(wxS("a.wav")), wxS("/x/a.wav"));
    EXPECT_EQ(resources.GetFullAppPath(wxS("/a.wav")), wxS("/x//a.wav"));
    resources.Init(wxS("/x"), wxS("t.bin"));
    EXPECT_EQ(resources.GetFullAppPath(wxS("/a.wav")), wxS("/x/a.wav"));
    // An empty name still gets the separator, so the result names the folder itself.
    EXPECT_EQ(resources.GetFullAppPath(wxString()), wxS("/x/"));

    // The class is registered with the toolkit's run-time type information under its own name, as
    // a kind of wxObject.
    EXPECT_STREQ(resources.GetClassInfo()->GetClassName(), wxS("wxAppResources"));
    EXPECT_TRUE(resources.IsKindOf(wxCLASSINFO(wxObject)));
}

// Each picture loader as one call on a target that holds a 7 by 7 picture
// beforehand when preset is true; gives the result and the target's size.
struct PictureLoader
{
    // Label for the scoped trace, so a failure names the loader.
    const char* what;
    // The scaling loader reads the archive only into a target that is not
    // valid yet.
    bool keepsValidTarget;
    // Gets the member name and whether to preset the target; returns the loader's result and sets
    // size to the target's size afterwards (0 by 0 if the target is invalid).
    std::function<bool(wxAppResources&, const wxString& name, bool preset, wxSize& size)> load;
};

wxBitmap Preset()
{
    // The 7 by 7 size marks a target that the loader left as it was.
    return wxBitmap(wxImage(7, 7));
}

// Each entry wraps one loader behind the same signature, so a single test can run every lookup
// case through all four loaders.
const PictureLoader kPictureLoaders[] = {
    {"LoadBitmapResource", false,
     [](wxAppResources& resources, const wxString& name, bool preset, wxSize& size) {
         // The bitmap is invalid when not preset, which is the only state in which the scaling
         // loader reads the archive into it.
         wxBitmap bitmap = preset ? Preset() : wxBitmap();
         const bool ok = resources.LoadBitmapResource(bitmap, name, wxBITMAP_TYPE_BMP);
         size = PixelSize(bitmap);
         return ok;
     }},
    {"LoadBitmapResourceWithScaling", true,
     [](wxAppResources& resources, const wxString& name, bool preset, wxSize& size) {
         wxBitmap bitmap = preset ? Preset() : wxBitmap();
         const bool ok = resources.LoadBitmapResourceWithScaling(bitmap, name, wxBITMAP_TYPE_BMP, 1.0);
         size = PixelSize(bitmap);
         return ok;
     }},
    {"LoadIconResource", false,
     [](wxAppResources& resources, const wxString& name, bool preset, wxSize& size) {
         // An icon cannot be built straight from an image, so a preset icon is copied from the
         // preset bitmap.
         wxIcon icon;
         if (preset)
             icon.CopyFromBitmap(Preset());
         const bool ok = resources.LoadIconResource(icon, name, wxBITMAP_TYPE_BMP);
         // The icon's width and height are used because an icon is not converted to an image here.
         size = icon.IsOk() ? wxSize(icon.GetWidth(), icon.GetHeight()) : wxSize(0, 0);
         return ok;
     }},
    {"LoadImageResource", false,
     [](wxAppResources& resources, const wxString& name, bool preset, wxSize& size) {
         // The image loader is preset with an image directly, with no bitmap step in between.
         wxImage image = preset ? wxImage(7, 7) : wxImage();
         const bool ok = resources.LoadImageResource(image, name, wxBITMAP_TYPE_BMP);
         size = image.IsOk() ? image.GetSize() : wxSize(0, 0);
         return ok;
     }},
};

TEST_F(AppResources, PicturesComeFromTheArchiveThenFromLooseFiles)
{
    // Scale 1 keeps the scaling loader from taking a double-size member, as the next test shows,
    // so its sizes can match the other loaders'.
    BitmapScaleMode scaleOne(1);
    LogCapture log;
    UsePictureSources();

    for (const PictureLoader& loader : kPictureLoaders)
        for (const PictureLookupCase& c : kPictureLookupCases)
        {
            SCOPED_TRACE(std::string(loader.what) + ", " + c.why);
            wxSize size;
            EXPECT_EQ(loader.load(resources, c.name, c.preset, size), c.expected);
            // Only the scaling loader with a preset target keeps its 7 by 7 picture, whatever the
            // case expects; every other loader and case pair must end at the case's own size.
            EXPECT_EQ(size, c.preset && loader.keepsValidTarget ? wxSize(7, 7) : c.size);
        }
}

TEST_F(AppResources, DoubleSizeBitmapOnlyAtBitmapScaleTwo)
{
    struct Case
    {
        int scaleMode;
        bool withDoubleSize;
        wxSize pixels;
        double scaleFactor;
    };
    // The double-size member is used only when the mode is 2 and the member exists; the 8 by 8
    // picture then carries scale factor 2.0, and in either other row the 4 by 4 plain member is
    // read at 1.0.
    const Case cases[] = {
        {2, true, wxSize(8, 8), 2.0},
        {2, false, wxSize(4, 4), 1.0},
        {1, true, wxSize(4, 4), 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "bitmap scale " << c.scaleMode << ", @2x member " << c.withDoubleSize);
        BitmapScaleMode scale(c.scaleMode);
        // The archive is rebuilt for each row, so the double-size member of one row does not carry
        // over to the next.
        ZipMembers members = {{"b/tool.png", BmpBytes(4, 4)}};
        if (c.withDoubleSize)
            members.push_back({"b/tool@2x.png", BmpBytes(8, 8)});
        UseArchive(members);

        wxBitmap bitmap;
        ASSERT_TRUE(resources.LoadBitmapResourceWithScaling(bitmap, wxS("b/tool.png"), wxBITMAP_TYPE_BMP, 1.0));
        EXPECT_EQ(PixelSize(bitmap), c.pixels);
        EXPECT_EQ(bitmap.GetScaleFactor(), c.scaleFactor);
    }
}

TEST_F(AppResources, BitmapLoadersLogAMemberTheyCouldNotRead)
{
    BitmapScaleMode scaleOne(1);
    // pic.bmp exists only in the archive and loose.bmp only as a loose file, so one lookup of each
    // name tests the archive path and the fallback path.
    UseArchive({{"pic.bmp", BmpBytes(4, 3)}});
    AddLooseFile(wxS("loose.bmp"), BmpBytes(5, 5));

    struct Case
    {
        const char* what;
        std::function<bool(const wxString&)> load;
        // Whether the loader writes an error line when the member is missing from the archive,
        // before the loose file is tried.
        bool logs;
    };
    const Case cases[] = {
        {"LoadBitmapResource",
         [this](const wxString& name) {
             wxBitmap bitmap;
             return resources.LoadBitmapResource(bitmap, name, wxBITMAP_TYPE_BMP);
         },
         true},
        {"LoadBitmapResourceWithScaling",
         [this](const wxString& name) {
             wxBitmap bitmap;
             return resources.LoadBitmapResourceWithScaling(bitmap, name, wxBITMAP_TYPE_BMP, 1.0);
         },
         true},
        {"LoadIconResource",
         [this](const wxString& name) {
             wxIcon icon;
             return resources.LoadIconResource(icon, name, wxBITMAP_TYPE_BMP);
         },
         false},
        {"LoadImageResource",
         [this](const wxString& name) {
             wxImage image;
             return resources.LoadImageResource(image, name, wxBITMAP_TYPE_BMP);
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            LogCapture log;
            EXPECT_TRUE(c.load(wxS("pic.bmp")));
            // A member found in the archive gives no log record from any of the four loaders.
            EXPECT_TRUE(log.Records().empty());
        }
        // Logged although the loose file then gives the picture.
        LogCapture log;
        EXPECT_TRUE(c.load(wxS("loose.bmp")));
        if (c.logs)
        {
            // Exactly one record, at error level, from each bitmap loader; the icon and image
            // loaders fall back silently.
            ASSERT_EQ(log.Records().size(), 1u);
            EXPECT_EQ(log.Records()[0].level, wxLOG_Error);
            // The line names the member's full archive location, which includes the escaped folder
            // URL and #zip:loose.bmp, not the loose file that was then read.
            EXPECT_EQ(log.Records()[0].text,
                      wxS("Failed to load bitmap from resources: ") + resources.GetFullResourceName(wxS("loose.bmp")));
        }
        else
        {
            EXPECT_TRUE(log.Records().empty());
        }
    }
}

TEST_F(AppResources, TextIsUtf8WithLatin1FallbackForMembers)
{
    UseArchive({{"utf8.htm", "caf\xc3\xa9"},
                {"latin1.htm", "caf\xe9"},
                {"nul.htm", std::string("ab\0cd", 5)},
                {"empty.htm", ""},
                {"both.htm", "from the archive"}});
    AddLooseFile(wxS("loose-utf8.htm"), "caf\xc3\xa9");
    AddLooseFile(wxS("loose-latin1.htm"), "caf\xe9");
    AddLooseFile(wxS("both.htm"), "loose");

    const wxString cafe = wxString::FromUTF8("caf\xc3\xa9");
    // Archive members are read as UTF-8 and fall back to Latin-1, so both byte forms of café read
    // the same; text stops at a NUL byte; and an archive member wins over a loose file of the same
    // name.
    const std::vector<TextLookupCase> cases = {
        {"utf8.htm", true, cafe},
        {"latin1.htm", true, cafe},
        {"nul.htm", true, wxS("ab")},
        {"empty.htm", true, wxString()},
        {"both.htm", true, wxS("from the archive")},
        {"loose-utf8.htm", true, cafe},
        // Loose files are UTF-8 only.
        {"loose-latin1.htm", true, wxString()},
        {"nowhere.htm", false, kTextBefore},
    };
    ExpectTextLookups(resources, cases);

    wxString text = kTextBefore;
    // None of the lookups above asked to store anything in memory, so the memory lookup fails and
    // leaves the text alone.
    EXPECT_FALSE(resources.GetMemoryTextResource(wxS("utf8.htm"), text));
    EXPECT_EQ(text, kTextBefore);
}

TEST_F(AppResources, MemoryFlagStoresWhatWasLoaded)
{
    UseArchive({{"notes.txt", "caf\xc3\xa9"}, {"pic.bmp", BmpBytes(4, 3)}, {"image.bmp", BmpBytes(3, 2)}});
    LogCapture log;

    wxString text;
    // The third argument asks for the loaded text to be kept under memory: with the member's own
    // name.
    ASSERT_TRUE(resources.LoadTextResource(text, wxS("notes.txt"), true));
    // A second load replaces the stored file instead of complaining.
    ASSERT_TRUE(resources.LoadTextResource(text, wxS("notes.txt"), true));
    // What is stored is the member's raw bytes, not a re-encoding of the decoded text.
    EXPECT_EQ(ReadLocation(wxS("memory:notes.txt")), "caf\xc3\xa9");

    wxBitmap bitmap;
    // Bitmaps and images take the same store flag, after the file type.
    ASSERT_TRUE(resources.LoadBitmapResource(bitmap, wxS("pic.bmp"), wxBITMAP_TYPE_BMP, true));
    wxImage image;
    ASSERT_TRUE(resources.LoadImageResource(image, wxS("image.bmp"), wxBITMAP_TYPE_ANY, true));
    wxString notStored;
    // A load that fails must not store anything, even with the flag set.
    EXPECT_FALSE(resources.LoadTextResource(notStored, wxS("nowhere.txt"), true));

    for (const auto& stored :
         {std::make_pair("memory:pic.bmp", wxSize(4, 3)), std::make_pair("memory:image.bmp", wxSize(3, 2))})
    {
        SCOPED_TRACE(stored.first);
        const std::string bytes = ReadLocation(stored.first);
        // Stored pictures are encoded files, so they are decoded with the type detected from the
        // stream, and only the decoded size is checked.
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        wxImage read(stream);
        ASSERT_TRUE(read.IsOk());
        EXPECT_EQ(read.GetSize(), stored.second);
    }
    EXPECT_EQ(ReadLocation(wxS("memory:nowhere.txt")), "<missing>");
    // Replacing the stored text and storing the pictures must not put any message in front of the
    // user.
    EXPECT_TRUE(log.Shown().empty());
}

TEST_F(AppResources, CopyTextResourceToFileCopiesMembersOnly)
{
    ExpectCopiesMembersOnly(resources);
}

TEST_F(AppResources, GetArrayGivesTheNonEmptyLines)
{
    UseArchive({{"lines.txt", "a\n\nb\n"},
                {"crlf.txt", "a\r\n\r\n  b c\r\n"},
                {"last-unterminated.txt", "a\nb"},
                {"utf8.txt", "caf\xc3\xa9\n"},
                {"blank.txt", "\n\n\n"},
                {"empty.txt", ""}});

    struct Case
    {
        const char* name;
        bool expected;
        std::vector<wxString> lines;
    };
    // Empty lines are dropped, including the empty line between two CRLF endings; inner and
    // leading spaces stay; a last line without a newline still counts; and every case must end
    // without the "stale" entry, even when the member is missing.
    const Case cases[] = {
        {"lines.txt", true, {wxS("a"), wxS("b")}},
        {"crlf.txt", true, {wxS("a"), wxS("  b c")}},
        {"last-unterminated.txt", true, {wxS("a"), wxS("b")}},
        {"utf8.txt", true, {wxString::FromUTF8("caf\xc3\xa9")}},
        {"blank.txt", true, {}},
        {"empty.txt", true, {}},
        {"nowhere.txt", false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxArrayString lines;
        // A leftover entry, which every case must clear, failures included.
        lines.Add(wxS("stale"));
        EXPECT_EQ(resources.GetArray(c.name, lines), c.expected);
        EXPECT_EQ(std::vector<wxString>(lines.begin(), lines.end()), c.lines);
    }
}

TEST_F(AppResources, DamagedArchivesGiveNothingOrWhatCouldBeRead)
{
    std::string page;
    // Two thousand lines make the archive long enough to be cut and overwritten at several points.
    for (int line = 0; line < 2000; ++line)
        page += "<p>Line " + std::to_string(line) + " of the page</p>\n";
    const ZipMembers members = {{"page.htm", page}, {"pic.bmp", BmpBytes(4, 3)}, {"lines.txt", "a\nb\n"}};
    UseArchive(members);
    const std::string archive = ReadTextFile(dir + wxS("/res.zip"));
    // Guards the cuts below against working on a near-empty archive.
    ASSERT_GT(archive.size(), 100u);

    struct Case
    {
        const char* what;
        bool exists;
        std::string bytes;
        // Cut archives lose the end of a member; overwritten ones may give
        // anything, as long as nothing breaks.
        bool prefixOnly;
    };
    // "missing" writes no file at all; every other case writes its bytes as res.zip.
    const Case cases[] = {
        {"missing", false, "", true},
        {"empty", true, "", true},
        {"not a ZIP", true, "This is no archive at all.\n", true},
        {"cut after 10 bytes", true, archive.substr(0, 10), true},
        {"cut in half", true, archive.substr(0, archive.size() / 2), true},
        {"end record cut off", true, archive.substr(0, archive.size() - 10), true},
        {"overwritten in the middle", true, archive.substr(0, 60) + std::string(200, 'Z') + archive.substr(260), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so no earlier res.zip can be found instead of the damaged
        // one.
        const wxString caseDir = MakeTestDir(wxS("damaged"));
        if (c.exists)
        {
            ASSERT_TRUE(WriteTextFile(caseDir + wxS("/res.zip"), c.bytes));
        }
        wxAppResources damaged;
        // The result of Init is not checked: a damaged archive may or may not be accepted, and
        // every case must go on safely either way.
        damaged.Init(caseDir, wxS("res.zip"));
        LogCapture log;

        wxString text;
        // Text read from a cut archive may lose its end but must not change: whatever comes back
        // must be a prefix of the page.
        if (damaged.LoadTextResource(text, wxS("page.htm")) && c.prefixOnly)
        {
            EXPECT_EQ(page.compare(0, text.length(), text.utf8_string()), 0) << "not a prefix of the page";
        }
        wxBitmap bitmap;
        // Loading may fail, but a bitmap that does load must have the member's real size.
        if (damaged.LoadBitmapResource(bitmap, wxS("pic.bmp"), wxBITMAP_TYPE_BMP))
        {
            EXPECT_EQ(PixelSize(bitmap), wxSize(4, 3));
        }
        wxArrayString lines;
        damaged.GetArray(wxS("lines.txt"), lines);
        // The member has two lines, so a damaged read may give fewer but never more.
        EXPECT_LE(lines.size(), 2u);
        // A member found nowhere cannot be copied out, even from a damaged archive.
        EXPECT_FALSE(damaged.CopyTextResourceToFile(wxS("nowhere.txt"), caseDir + wxS("/copy.txt")));

        // The toolkit's own complaints stay out of the log; only the
        // bitmap loader's line may be there.
        for (const wxString& shown : log.Shown())
        {
            // Any other shown line means a toolkit message got through for this damaged archive.
            EXPECT_TRUE(shown.StartsWith(wxS("Failed to load bitmap from resources: "))) << shown;
        }
    }
}

TEST(AppResourcesUninitialised, FindsNothing)
{
    // No Init call, so the object has neither folder nor archive.
    wxAppResources resources;
    wxString text = wxS("kept");
    // Fails and keeps the text's earlier value rather than clearing it.
    EXPECT_FALSE(resources.LoadTextResource(text, wxS("splash.htm")));
    EXPECT_EQ(text, wxS("kept"));
    wxArrayString lines;
    EXPECT_FALSE(resources.GetArray(wxS("lines.txt"), lines));
    wxImage image;
    EXPECT_FALSE(resources.LoadImageResource(image, wxS("pic.bmp")));
}

} // namespace
