// Converting many files: the plan (which files are taken, their new names,
// clashes and existing outputs) and the run on worker threads (sizes,
// failures, cancelling), as the window's folder conversion and
// tavolux-convert both use them.
#include <cstdint>
#include <set>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>

#include "engine/aspectratio.h"
#include "engine/batchconversion.h"
#include "engine/batchplan.h"
#include "engine/imagereader.h"
#include "support/testenv.h"

namespace {

wxString MakePicture(const wxString& folder, const wxString& name, int width, int height,
                     wxBitmapType type = wxBITMAP_TYPE_ANY)
{
    EnsureImageHandlers();
    const wxString path = folder + wxS("/") + name;
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 60, 20);
    EXPECT_TRUE(type == wxBITMAP_TYPE_ANY ? image.SaveFile(path) : image.SaveFile(path, type)) << path;
    return path;
}

wxSize SizeOf(const wxString& path)
{
    wxSize size;
    EXPECT_TRUE(tvReadImageSize(path, size)) << path;
    return size;
}

tvBatchPlan PlanFor(const wxString& folder, const wxString& type, const wxString& output = wxString())
{
    tvBatchRequest request;
    request.inputs = {folder};
    request.typeName = type;
    request.outputFolder = output;
    return tvMakeBatchPlan(request);
}

std::set<wxString> SourceNames(const tvBatchPlan& plan)
{
    std::set<wxString> names;
    for (const tvPlannedJob& job : plan.jobs)
        names.insert(wxFileName(job.source).GetFullName());
    return names;
}

// "file: kind other" for each note.
std::set<wxString> NoteLines(const tvBatchPlan& plan)
{
    std::set<wxString> lines;
    for (const tvPlanNote& note : plan.notes)
        lines.insert(wxString::Format(wxS("%s: %d %s"), wxFileName(note.file).GetFullName(),
                                      static_cast<int>(note.kind), wxFileName(note.other).GetFullName()));
    return lines;
}

wxString Line(const char* file, tvPlanNote::Kind kind, const char* other = "")
{
    return wxString::Format(wxS("%s: %d %s"), file, static_cast<int>(kind), other);
}

// Runs a batch to its end on this thread's mailbox; what each job came to.
struct BatchRun
{
    std::map<wxString, tvConversionResult> results;
    int told = 0;
    bool ended = false;
    bool cancelled = false;
};

BatchRun RunBatch(const tvBatchPlan& plan, const tvConversionSettings& settings, bool cancelAtOnce = false)
{
    BatchRun run;
    tvTaskMailbox mailbox;
    tvBatchConversion::Observer observer;
    observer.finished = [&run](const tvPlannedJob& job, const tvFileOutcome& outcome) {
        run.results[wxFileName(job.source).GetFullName()] = outcome.result;
        ++run.told;
    };
    observer.ended = [&run] {
        run.ended = true;
    };
    tvBatchConversion batch(plan.jobs, settings, 2, mailbox.Poster(), observer);
    batch.Start();
    if (cancelAtOnce)
        batch.Cancel();
    mailbox.RunUntil([&run] { return run.ended; });
    run.cancelled = batch.WasCancelled();
    EXPECT_FALSE(batch.IsRunning());
    return run;
}

tvConversionSettings Settings(const wxString& type, tvSizeRequest size = tvSizeRequest())
{
    tvConversionSettings settings;
    settings.typeName = type;
    settings.size = size;
    return settings;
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

// A folder stands for the pictures directly in it, told by their content
// first: not hidden ones, not those of the output type already, not a FIFO;
// a picture without an extension is one, and so is a damaged file with a
// picture's name (it fails to load, and the user hears of it).
TEST(BatchPlan, TakesThePicturesOfTheFolderByTheirContent)
{
    const wxString folder = MakeTestDir(wxS("batch"));
    MakePicture(folder, wxS("wide.png"), 40, 20);
    MakePicture(folder, wxS("tall.bmp"), 10, 30);
    MakePicture(folder, wxS("already.xpm"), 5, 5);
    MakePicture(folder, wxS(".hidden.png"), 5, 5);
    MakePicture(folder, wxS("IMG_0001"), 5, 5, wxBITMAP_TYPE_JPEG);
    MakePicture(folder, wxS("disguised.xpm"), 5, 5, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(WriteTextFile(folder + wxS("/notes.txt"), "not a picture"));
    ASSERT_TRUE(WriteTextFile(folder + wxS("/fake.png"), "not a picture either"));
    ASSERT_TRUE(wxFileName::Mkdir(folder + wxS("/sub")));
    MakePicture(folder + wxS("/sub"), wxS("deeper.png"), 5, 5);
    ASSERT_EQ(mkfifo((folder + wxS("/pipe.png")).fn_str(), 0600), 0);

    const tvBatchPlan plan = PlanFor(folder, wxS("XPM"));
    EXPECT_EQ(SourceNames(plan),
              (std::set<wxString>{wxS("IMG_0001"), wxS("fake.png"), wxS("tall.bmp"), wxS("wide.png")}));
    // A PNG named .xpm would be written over itself.
    EXPECT_EQ(NoteLines(plan), std::set<wxString>{Line("disguised.xpm", tvPlanNote::Kind::SameType)});
    EXPECT_EQ(plan.folders, std::vector<wxString>{folder});
    EXPECT_EQ(plan.ExistingCount(), 0u);
}

// New files that would land on each other are written by neither; a new
// file that exists already is planned, marked, for the caller to replace
// or skip.
TEST(BatchPlan, ClashesAreLeftOutAndExistingOutputsMarked)
{
    const wxString folder = MakeTestDir(wxS("clash"));
    MakePicture(folder, wxS("twin.png"), 4, 4);
    MakePicture(folder, wxS("twin.bmp"), 6, 6);
    MakePicture(folder, wxS("photo.png"), 8, 8);
    MakePicture(folder, wxS("photo.bmp"), 3, 3);
    MakePicture(folder, wxS("lone.pnm"), 3, 3);

    const tvBatchPlan toPng = PlanFor(folder, wxS("PNG"));
    EXPECT_EQ(SourceNames(toPng), (std::set<wxString>{wxS("lone.pnm"), wxS("photo.bmp"), wxS("twin.bmp")}));
    EXPECT_EQ(toPng.ExistingCount(), 2u);
    EXPECT_TRUE(toPng.notes.empty());

    tvBatchPlan toXpm = PlanFor(folder, wxS("XPM"));
    EXPECT_EQ(SourceNames(toXpm), (std::set<wxString>{wxS("lone.pnm")}));
    EXPECT_EQ(NoteLines(toXpm), (std::set<wxString>{Line("twin.png", tvPlanNote::Kind::SameOutput, "twin.bmp"),
                                                    Line("twin.bmp", tvPlanNote::Kind::SameOutput, "twin.png"),
                                                    Line("photo.png", tvPlanNote::Kind::SameOutput, "photo.bmp"),
                                                    Line("photo.bmp", tvPlanNote::Kind::SameOutput, "photo.png")}));

    // After a run, a second one finds every new file there: to be asked
    // about, not refused.
    ASSERT_EQ(RunBatch(toXpm, Settings(wxS("XPM"))).results[wxS("lone.pnm")], tvCONVERT_OK);
    tvBatchPlan again = PlanFor(folder, wxS("XPM"));
    EXPECT_EQ(again.notes.size(), 4u);
    EXPECT_EQ(again.ExistingCount(), 1u);
    const std::vector<tvPlannedJob> existing = again.TakeExisting();
    ASSERT_EQ(existing.size(), 1u);
    EXPECT_EQ(existing[0].destination, folder + wxS("/lone.xpm"));
    EXPECT_TRUE(again.jobs.empty());
}

// A new file never replaces another file that is converted too: here the
// output folder is a subfolder of the converted one, mirrored below itself.
TEST(BatchPlan, ANewFileNeverReplacesAnotherSource)
{
    const wxString folder = MakeTestDir(wxS("replace"));
    const wxString mirror = folder + wxS("/mirror");
    ASSERT_TRUE(wxFileName::Mkdir(mirror));
    MakePicture(folder, wxS("logo.bmp"), 4, 4);
    // A JPEG with a PNG's name is no PNG yet.
    MakePicture(mirror, wxS("logo.png"), 4, 4, wxBITMAP_TYPE_JPEG);

    tvBatchRequest request;
    request.inputs = {folder};
    request.typeName = wxS("PNG");
    request.outputFolder = mirror;
    request.recursive = true;
    const tvBatchPlan plan = tvMakeBatchPlan(request);
    ASSERT_EQ(plan.jobs.size(), 1u);
    EXPECT_EQ(plan.jobs[0].source, mirror + wxS("/logo.png"));
    EXPECT_EQ(plan.jobs[0].destination, mirror + wxS("/mirror/logo.png"));
    EXPECT_EQ(NoteLines(plan), std::set<wxString>{Line("logo.bmp", tvPlanNote::Kind::ReplacesSource, "logo.png")});
}

TEST(BatchConversion, SizesFollowTheRequest)
{
    const struct
    {
        const char* name;
        tvSizeRequest size;
        wxSize wide, tall;
    } cases[] = {
        {"original", {tvSizeRequest::Kind::Original, wxSize()}, {40, 20}, {10, 30}},
        {"exact", {tvSizeRequest::Kind::Exact, wxSize(16, 16)}, {16, 16}, {16, 16}},
        {"width, own proportions", {tvSizeRequest::Kind::Width, wxSize(16, 0)}, {16, 8}, {16, 48}},
        {"fit", {tvSizeRequest::Kind::Fit, wxSize(16, 16)}, {16, 8}, {5, 16}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString folder = MakeTestDir(wxS("sizes"));
        MakePicture(folder, wxS("wide.bmp"), 40, 20);
        MakePicture(folder, wxS("tall.bmp"), 10, 30);
        const BatchRun run = RunBatch(PlanFor(folder, wxS("PNG")), Settings(wxS("PNG"), c.size));
        EXPECT_EQ(run.told, 2);
        EXPECT_EQ(SizeOf(folder + wxS("/wide.png")), c.wide);
        EXPECT_EQ(SizeOf(folder + wxS("/tall.png")), c.tall);
    }
}

TEST(BatchConversion, DamagedPicturesFailAndTheRestGoOn)
{
    const wxString folder = MakeTestDir(wxS("damaged"));
    ASSERT_TRUE(WriteTextFile(folder + wxS("/broken.png"), "\x89PNG\r\n\x1a\n but nothing more"));
    MakePicture(folder, wxS("good.bmp"), 7, 5);
    const wxString output = MakeTestDir(wxS("out"));

    BatchRun run = RunBatch(PlanFor(folder, wxS("JPEG"), output), Settings(wxS("JPEG")));
    EXPECT_EQ(run.results[wxS("broken.png")], tvCONVERT_LOAD_FAILED);
    EXPECT_EQ(run.results[wxS("good.bmp")], tvCONVERT_OK);
    EXPECT_EQ(FileNamesIn(output), std::set<wxString>{wxS("good.jpg")});
    EXPECT_EQ(SizeOf(output + wxS("/good.jpg")), wxSize(7, 5));
}

TEST(BatchConversion, CArraysHoldEachFilesBytes)
{
    const wxString folder = MakeTestDir(wxS("arrays"));
    MakePicture(folder, wxS("icon.png"), 3, 3);
    BatchRun run = RunBatch(PlanFor(folder, wxS("INC")), Settings(wxS("INC")));
    EXPECT_EQ(run.results[wxS("icon.png")], tvCONVERT_OK);
    EXPECT_NE(ReadTextFile(folder + wxS("/icon.inc")).find("0x89, 0x50, 0x4e, 0x47"), std::string::npos)
        << ReadTextFile(folder + wxS("/icon.inc")).substr(0, 300);
}

// Cancelled before anything ran, every job still ends, as cancelled, and
// nothing is written; a folder without pictures ends at once.
TEST(BatchConversion, EveryJobEndsAlsoWhenCancelledOrThereAreNone)
{
    const wxString folder = MakeTestDir(wxS("cancelled"));
    for (const wxString name : {wxS("a.png"), wxS("b.png"), wxS("c.png"), wxS("d.png")})
        MakePicture(folder, name, 300, 300);
    const std::set<wxString> before = FileNamesIn(folder);

    const BatchRun cancelled = RunBatch(PlanFor(folder, wxS("BMP")), Settings(wxS("BMP")), true);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.told, 4);
    for (const auto& [name, result] : cancelled.results)
        EXPECT_EQ(result, tvCONVERT_CANCELLED) << name;
    EXPECT_EQ(FileNamesIn(folder), before);

    const BatchRun empty = RunBatch(PlanFor(MakeTestDir(wxS("empty")), wxS("BMP")), Settings(wxS("BMP")));
    EXPECT_EQ(empty.told, 0);
    EXPECT_TRUE(empty.ended);
}

TEST(BatchConversion, DestroyedWhileRunningStopsAndLeavesOnlyWholeFiles)
{
    const wxString folder = MakeTestDir(wxS("destroyed"));
    for (int index = 0; index < 6; ++index)
        MakePicture(folder, wxString::Format(wxS("p%d.png"), index), 1200, 900);
    {
        tvTaskMailbox mailbox;
        tvBatchConversion batch(PlanFor(folder, wxS("XPM")).jobs, Settings(wxS("XPM")), 2, mailbox.Poster(), {});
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
