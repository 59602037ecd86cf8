// Converting a whole folder on a worker thread: which files are taken,
// the sizes they get, names that would clash, failures and cancelling.
#include <cstdint>
#include <set>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>

#include "engine/aspectratio.h"
#include "engine/folderconversion.h"
#include "engine/imagereader.h"
#include "support/testenv.h"

namespace {

wxString MakePicture(const wxString& folder, const wxString& name, int width, int height)
{
    EnsureImageHandlers();
    const wxString path = folder + wxS("/") + name;
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 60, 20);
    EXPECT_TRUE(image.SaveFile(path)) << path;
    return path;
}

wxSize SizeOf(const wxString& path)
{
    wxSize size;
    EXPECT_TRUE(tvReadImageSize(path, size)) << path;
    return size;
}

std::set<wxString> FailedNames(const tvFolderConversion& batch)
{
    std::set<wxString> names;
    for (const tvBatchFailure& failure : batch.GetFailures())
        names.insert(wxFileName(failure.path).GetFullName());
    return names;
}

tvBatchOptions Options(const wxString& type)
{
    tvBatchOptions options;
    options.typeName = type;
    return options;
}

void RunToEnd(tvFolderConversion& batch)
{
    batch.Start();
    batch.Wait();
    EXPECT_TRUE(batch.IsDone());
    EXPECT_DOUBLE_EQ(batch.GetProgress(), 1.0);
}

} // namespace

TEST(ProportionalSide, RoundsToTheNearestPixelAndNeverBelowOne)
{
    const struct
    {
        std::uint64_t side, originalSide, originalOther, expected;
    } cases[] = {
        {100, 40, 20, 50},
        {10, 20, 40, 20},
        {3, 4, 3, 2},
        {5, 4, 3, 4},
        {1, 1000, 1, 1},                                 // a sliver stays one pixel high
        {7, 0, 10, 7},                                   // no original size: nothing to follow
        {1u << 27, 1, 1u << 27, std::uint64_t(1) << 54}, // beyond an int, not wrapped
    };
    for (const auto& c : cases)
        EXPECT_EQ(tvProportionalSide(c.side, c.originalSide, c.originalOther), c.expected)
            << c.side << " of " << c.originalSide << "x" << c.originalOther;
}

TEST(FolderConversion, ConvertsEachPictureOnceAndSkipsThoseOfTheOutputType)
{
    const wxString folder = MakeTestDir(wxS("batch"));
    MakePicture(folder, wxS("wide.png"), 40, 20);
    MakePicture(folder, wxS("tall.bmp"), 10, 30);
    MakePicture(folder, wxS("already.xpm"), 5, 5);
    MakePicture(folder, wxS(".hidden.png"), 5, 5);
    ASSERT_TRUE(WriteTextFile(folder + wxS("/notes.txt"), "not a picture"));
    ASSERT_TRUE(wxFileName::Mkdir(folder + wxS("/sub")));
    MakePicture(folder + wxS("/sub"), wxS("deeper.png"), 5, 5);
    ASSERT_EQ(mkfifo((folder + wxS("/pipe.png")).fn_str(), 0600), 0);

    tvFolderConversion batch(folder, Options(wxS("XPM")));
    RunToEnd(batch);

    EXPECT_EQ(batch.GetPictureCount(), 3u);
    EXPECT_EQ(batch.GetSkippedCount(), 1);
    EXPECT_TRUE(batch.GetFailures().empty());
    EXPECT_FALSE(batch.WasCancelled());
    EXPECT_EQ(batch.GetWritten().size(), 2u);
    EXPECT_EQ(SizeOf(folder + wxS("/wide.xpm")), wxSize(40, 20));
    EXPECT_EQ(SizeOf(folder + wxS("/tall.xpm")), wxSize(10, 30));
    EXPECT_EQ(FileNamesIn(folder),
              (std::set<wxString>{wxS(".hidden.png"), wxS("already.xpm"), wxS("notes.txt"), wxS("pipe.png"),
                                  wxS("tall.bmp"), wxS("tall.xpm"), wxS("wide.png"), wxS("wide.xpm")}));
    EXPECT_FALSE(wxFileExists(folder + wxS("/sub/deeper.xpm")));
}

TEST(FolderConversion, SizesFollowTheOptions)
{
    const struct
    {
        const char* name;
        bool useOriginalSize;
        bool keepAspectRatio;
        wxSize wide, tall;
    } cases[] = {
        {"original", true, false, {40, 20}, {10, 30}},
        {"typed", false, false, {16, 16}, {16, 16}},
        {"typed width, own proportions", false, true, {16, 8}, {16, 48}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString folder = MakeTestDir(wxS("sizes"));
        MakePicture(folder, wxS("wide.bmp"), 40, 20);
        MakePicture(folder, wxS("tall.bmp"), 10, 30);
        tvBatchOptions options = Options(wxS("PNG"));
        options.useOriginalSize = c.useOriginalSize;
        options.keepAspectRatio = c.keepAspectRatio;
        options.size = wxSize(16, 16);
        tvFolderConversion batch(folder, options);
        RunToEnd(batch);
        EXPECT_EQ(SizeOf(folder + wxS("/wide.png")), c.wide);
        EXPECT_EQ(SizeOf(folder + wxS("/tall.png")), c.tall);
    }
}

TEST(FolderConversion, NamesThatWouldClashAreWrittenByNeitherPicture)
{
    const wxString folder = MakeTestDir(wxS("clash"));
    MakePicture(folder, wxS("twin.png"), 4, 4);
    MakePicture(folder, wxS("twin.bmp"), 6, 6);
    // Converting to PNG would write over a picture of the folder.
    const wxString original = MakePicture(folder, wxS("photo.png"), 8, 8);
    MakePicture(folder, wxS("photo.bmp"), 3, 3);

    tvBatchOptions options = Options(wxS("PNG"));
    tvFolderConversion toPng(folder, options);
    RunToEnd(toPng);
    EXPECT_EQ(FailedNames(toPng), (std::set<wxString>{wxS("photo.bmp"), wxS("twin.bmp")}));
    EXPECT_EQ(SizeOf(original), wxSize(8, 8));
    for (const tvBatchFailure& failure : toPng.GetFailures())
        EXPECT_FALSE(failure.clashesWith.empty()) << failure.path;

    tvFolderConversion toXpm(folder, Options(wxS("XPM")));
    RunToEnd(toXpm);
    EXPECT_EQ(FailedNames(toXpm),
              (std::set<wxString>{wxS("photo.bmp"), wxS("photo.png"), wxS("twin.bmp"), wxS("twin.png")}));
    EXPECT_FALSE(wxFileExists(folder + wxS("/twin.xpm")));
    EXPECT_FALSE(wxFileExists(folder + wxS("/photo.xpm")));
}

TEST(FolderConversion, DamagedPicturesFailAndTheRestGoOn)
{
    const wxString folder = MakeTestDir(wxS("damaged"));
    ASSERT_TRUE(WriteTextFile(folder + wxS("/broken.png"), "\x89PNG\r\n\x1a\n but nothing more"));
    MakePicture(folder, wxS("good.bmp"), 7, 5);
    const wxString output = MakeTestDir(wxS("out"));
    tvBatchOptions options = Options(wxS("JPEG"));
    options.destinationFolder = output;

    tvFolderConversion batch(folder, options);
    RunToEnd(batch);
    ASSERT_EQ(batch.GetFailures().size(), 1u);
    EXPECT_EQ(batch.GetFailures()[0].result, tvCONVERT_LOAD_FAILED);
    EXPECT_EQ(FileNamesIn(output), std::set<wxString>{wxS("good.jpg")});
    EXPECT_EQ(SizeOf(output + wxS("/good.jpg")), wxSize(7, 5));
}

TEST(FolderConversion, CArraysHoldEachFilesBytes)
{
    const wxString folder = MakeTestDir(wxS("arrays"));
    const wxString picture = MakePicture(folder, wxS("icon.png"), 3, 3);
    tvFolderConversion batch(folder, Options(wxS("INC")));
    RunToEnd(batch);
    EXPECT_EQ(batch.GetWritten(), std::vector<wxString>{folder + wxS("/icon.inc")});
    EXPECT_NE(ReadTextFile(folder + wxS("/icon.inc")).find("0x89, 0x50, 0x4e, 0x47"), std::string::npos)
        << ReadTextFile(folder + wxS("/icon.inc")).substr(0, 300);
}

TEST(FolderConversion, CancelledBeforeItsFirstPictureWritesNothing)
{
    const wxString folder = MakeTestDir(wxS("cancelled"));
    for (const wxString name : {wxS("a.png"), wxS("b.png"), wxS("c.png")})
        MakePicture(folder, name, 30, 30);
    const std::set<wxString> before = FileNamesIn(folder);
    {
        tvFolderConversion batch(folder, Options(wxS("BMP")));
        batch.Cancel();
        RunToEnd(batch);
        EXPECT_TRUE(batch.WasCancelled());
        EXPECT_TRUE(batch.GetWritten().empty());
        EXPECT_TRUE(batch.GetFailures().empty());
    }
    EXPECT_EQ(FileNamesIn(folder), before);
}

TEST(FolderConversion, DestroyedWhileRunningStopsAndLeavesOnlyWholeFiles)
{
    const wxString folder = MakeTestDir(wxS("destroyed"));
    for (int index = 0; index < 6; ++index)
        MakePicture(folder, wxString::Format(wxS("p%d.png"), index), 1200, 900);
    {
        tvFolderConversion batch(folder, Options(wxS("XPM")));
        batch.Start();
    }
    // Whatever was written is whole; nothing half-written lies about.
    for (const wxString& name : FileNamesIn(folder))
    {
        if (name.EndsWith(wxS(".xpm")))
            EXPECT_EQ(SizeOf(folder + wxS("/") + name), wxSize(1200, 900)) << name;
        else
            EXPECT_TRUE(name.EndsWith(wxS(".png"))) << name;
    }
}
