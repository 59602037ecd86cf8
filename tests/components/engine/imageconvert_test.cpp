// The window-free conversion engine: names, sizes, every input kind to
// every output type, damaged inputs, failed saves and the C array export.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include "engine/imagetype.h"
#include "engine/xpmwriter.h"
#include "support/decoderbreakers.h"
#include "support/fixturebuilders.h"
#include "engine/imageconvert.h"
#include "support/logcapture.h"
#include "support/photograph.h"
#include "support/testenv.h"

namespace {

using decoderbreakers::MagickConvert;
using decoderbreakers::Quoted;
using decoderbreakers::Run;
using decoderbreakers::VipsCopy;

// The output types the table names, with their toolkit types.
const struct OutputType
{
    const char* name;
    int type;
} kOutputTypes[] = {
    {"PNG", wxBITMAP_TYPE_PNG}, {"BMP", wxBITMAP_TYPE_BMP}, {"JPEG", wxBITMAP_TYPE_JPEG}, {"TIFF", wxBITMAP_TYPE_TIFF},
    {"XPM", wxBITMAP_TYPE_XPM}, {"PNM", wxBITMAP_TYPE_PNM}, {"PCX", wxBITMAP_TYPE_PCX},
};

// ImageMagick, as a reader independent of the toolkit.
std::string Identify(const wxString& path)
{
    return Run("/usr/bin/identify -format '%w %h' " + Quoted(path) + "[0]");
}

// The seed these tests' expectations were checked with.
constexpr std::uint32_t kPhotographSeed = 88172645u;

wxImage Load(const wxString& path)
{
    wxLogNull quiet;
    wxImage image;
    image.LoadFile(path, static_cast<wxBitmapType>(wxDetermineImageType(path)));
    return image;
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// Mean of each channel.
std::vector<double> MeanColour(const wxImage& image)
{
    std::vector<double> mean(3, 0.0);
    const std::size_t pixels = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
    for (std::size_t i = 0; i < pixels * 3; ++i)
        mean[i % 3] += image.GetData()[i];
    for (double& channel : mean)
        channel /= pixels;
    return mean;
}

// Every name in a folder, hidden ones included.
std::set<wxString> Entries(const wxString& folder)
{
    std::set<wxString> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        names.insert(name);
    return names;
}

class ImageConvert : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureImageHandlers();
        in = MakeTestDir(wxS("in"));
        out = MakeTestDir(wxS("out"));
        ASSERT_FALSE(in.empty());
        ASSERT_FALSE(out.empty());
    }

    // A photograph of the size given, saved as path's type.
    wxString MakeSource(const wxString& name, int width = 640, int height = 480)
    {
        const wxString path = in + wxS("/") + name;
        EXPECT_TRUE(MakePhotograph(width, height, kPhotographSeed)
                        .SaveFile(path, static_cast<wxBitmapType>(wxDetermineImageType(path))));
        return path;
    }

    wxString in;
    wxString out;
};

TEST(OutputTypeExtension, NamesTheExactTypesOnly)
{
    const struct
    {
        const char* name;
        const char* extension;
    } cases[] = {
        {"XPM", ".xpm"},  {"PNG", ".png"},    {"PNM", ".pnm"},        {"BMP", ".bmp"},
        {"PCX", ".pcx"},  {"TIFF", ".tif"},   {"JPEG", ".jpg"},       {"ICO", ".ico"},
        {"INC", ".inc"},  {"png", ""},        {"Jpeg", ""},           {"GIF", ""},
        {"TIF", ""},      {"JPG", ""},        {"PNG ", ""},           {"", ""},
        {"PIXELS", ".c"}, {"PIXELS_H", ".h"}, {"PIXELS_BIN", ".bin"}, {"pixels", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tvOutputTypeExtension(c.name), wxString(c.extension)) << '"' << c.name << '"';
}

TEST(MakeDestinationPath, ReplacesOnlyTheLastExtension)
{
    const struct
    {
        const char* folder;
        const char* source;
        const char* type;
        const char* expected;
    } cases[] = {
        {"/out", "/pics/photo.backup.png", "BMP", "/out/photo.backup.bmp"},
        {"/pics", "/pics/cat.png", "XPM", "/pics/cat.xpm"},
        {"/pics", "/pics/cat.jpeg", "JPEG", "/pics/cat.jpg"},
        {"/pics", "/pics/cat.png", "INC", "/pics/cat.inc"},
        {"/out", "/pics.d/readme", "PNG", "/out/readme.png"},
        {"/out", "/pics/.hidden", "TIFF", "/out/.hidden.tif"},
        {"/out", "/pics/cat.png", "GIF", "/out/cat"},
        {"/out", "/pics/logo.svg", "PIXELS", "/out/logo.c"},
        {"/out", "/pics/logo.svg", "PIXELS_BIN", "/out/logo.bin"},
        {"/my pictures", "/p/holiday 1.png", "PCX", "/my pictures/holiday 1.pcx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tvMakeDestinationPath(c.folder, c.source, c.type), wxString(c.expected)) << c.source;
}

TEST_F(ImageConvert, ConvertsToEveryTypeAtTheRequestedSize)
{
    const wxString sources[] = {MakeSource(wxS("photo.png")), MakeSource(wxS("photo.jpg"))};
    const wxSize sizes[] = {wxSize(640, 480), wxSize(320, 200)};
    std::set<wxString> expected;
    for (const wxString& source : sources)
    {
        const std::vector<double> sourceMean = MeanColour(Load(source));
        for (const OutputType& output : kOutputTypes)
        {
            if (output.type == wxDetermineImageType(source))
                continue;
            const wxString destination = tvMakeDestinationPath(out, source, output.name);
            expected.insert(wxFileNameFromPath(destination));
            for (const wxSize& size : sizes)
            {
                SCOPED_TRACE((destination + wxString::Format(" at %dx%d", size.x, size.y)).utf8_string());
                ASSERT_EQ(tvConvertImageFile(source, destination, output.type, size), tvCONVERT_OK);

                const wxImage written = Load(destination);
                ASSERT_TRUE(written.IsOk());
                EXPECT_EQ(written.GetSize(), size);
                EXPECT_EQ(Identify(destination), wxString::Format("%d %d", size.x, size.y).utf8_string());
                // The picture, not just a picture of the right size.
                const std::vector<double> mean = MeanColour(written);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(mean[c], sourceMean[c], 6.0) << "channel " << c;
                // Nothing but the outputs in the folder: no temporary files.
                EXPECT_EQ(Entries(out), expected);
            }
        }
    }
}

TEST_F(ImageConvert, SameTypeIsRefusedEvenAtAnotherSize)
{
    const struct
    {
        const char* name;
        int type;
        wxSize size;
    } cases[] = {
        {"cat.jpeg", wxBITMAP_TYPE_JPEG, wxSize(64, 48)},
        {"cat.jpeg", wxBITMAP_TYPE_JPEG, wxSize(32, 20)},
        {"Cat.PNG", wxBITMAP_TYPE_PNG, wxSize(32, 20)},
        {"scan.tiff", wxBITMAP_TYPE_TIFF, wxSize(64, 48)},
    };
    for (const auto& c : cases)
    {
        const wxString source = MakeSource(c.name, 64, 48);
        const wxString destination = out + wxS("/converted");
        EXPECT_EQ(tvConvertImageFile(source, destination, c.type, c.size), tvCONVERT_SAME_TYPE) << c.name;
    }
    EXPECT_TRUE(Entries(out).empty());
}

TEST_F(ImageConvert, OnlyTheLastExtensionOfTheSourceIsReplaced)
{
    const wxString source = MakeSource(wxS("photo.backup.png"), 64, 48);
    const wxString destination = tvMakeDestinationPath(in, source, wxS("BMP"));

    ASSERT_EQ(tvConvertImageFile(source, destination, wxBITMAP_TYPE_BMP, wxSize(64, 48)), tvCONVERT_OK);

    EXPECT_EQ(Entries(in), (std::set<wxString>{wxS("photo.backup.png"), wxS("photo.backup.bmp")}));
    EXPECT_TRUE(SamePixels(Load(destination), Load(source)));
}

TEST_F(ImageConvert, RightSizedImageIsNotResampled)
{
    const wxString source = MakeSource(wxS("noise.png"), 97, 61);
    const wxImage original = Load(source);

    wxImage loaded;
    ASSERT_TRUE(tvLoadImage(source, wxSize(97, 61), loaded));
    EXPECT_TRUE(SamePixels(loaded, original));
    // Lossless outputs hold the very same pixels.
    for (const char* typeName : {"BMP", "TIFF", "PNM"})
    {
        const wxString destination = tvMakeDestinationPath(out, source, typeName);
        ASSERT_EQ(tvConvertImageFile(source, destination, wxDetermineImageType(destination), wxSize(97, 61)),
                  tvCONVERT_OK);
        EXPECT_TRUE(SamePixels(Load(destination), original)) << destination;
    }
}

TEST_F(ImageConvert, SizesBelowOnePixelOrBeyondReasonAreRefused)
{
    const wxString source = MakeSource(wxS("photo.png"), 64, 48);
    const wxSize sizes[] = {wxSize(0, 48),  wxSize(64, 0),      wxSize(0, 0),
                            wxSize(-5, 10), wxSize(INT_MAX, 2), wxSize(20000, 20000)};
    for (const wxSize& size : sizes)
    {
        SCOPED_TRACE(wxString::Format("%dx%d", size.x, size.y).utf8_string());
        EXPECT_EQ(tvConvertImageFile(source, out + wxS("/photo.bmp"), wxBITMAP_TYPE_BMP, size), tvCONVERT_BAD_SIZE);
        wxImage image;
        EXPECT_FALSE(tvLoadImage(source, size, image));
    }
    EXPECT_TRUE(Entries(out).empty());
}

// The decoders the toolkit brings along crash on some of these; whatever
// the input, the answer is a quiet failure.
TEST_F(ImageConvert, DamagedAndOddInputsFailQuietly)
{
    // Well-formed files of every readable type, to damage below.
    const wxImage picture = MakePhotograph(64, 48, kPhotographSeed);
    std::vector<wxString> valid;
    for (const char* extension : {"png", "jpg", "jpeg", "bmp", "pcx", "pnm", "xpm", "tif", "tiff"})
    {
        const wxString path = in + wxS("/valid.") + extension;
        ASSERT_TRUE(picture.SaveFile(path, static_cast<wxBitmapType>(wxDetermineImageType(path)))) << extension;
        valid.push_back(path);
    }
    const wxString gif = in + wxS("/valid.gif");
    ASSERT_TRUE(MagickConvert("-size 64x48 gradient:red-blue", "", gif));
    valid.push_back(gif);
    for (const char* extension : {"webp", "avif", "heic", "jxl"})
    {
        const wxString path = in + wxS("/valid.") + extension;
        ASSERT_TRUE(VipsCopy(in + wxS("/valid.png"), path)) << extension;
        valid.push_back(path);
    }
    const wxString svg = in + wxS("/valid.svg");
    ASSERT_TRUE(WriteTextFile(svg, "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='48'>"
                                   "<circle cx='32' cy='24' r='20' fill='red'/></svg>"));
    valid.push_back(svg);

    std::vector<std::pair<wxString, std::string>> bad;
    auto add = [&](const wxString& name, const std::string& bytes) {
        bad.emplace_back(in + wxS("/") + name, bytes);
    };
    for (const wxString& path : valid)
    {
        const wxString extension = path.AfterLast('.');
        const std::string bytes = ReadTextFile(path);
        add(wxS("empty.") + extension, "");
        add(wxS("text.") + extension, "Not a picture at all.\n");
        // The header survives, the pixels are gone.
        add(wxS("truncated.") + extension, bytes.substr(0, 40));
    }

    // Damage that brought the toolkit's own decoders down.
    for (const decoderbreakers::Recipe& recipe : decoderbreakers::kRecipes)
    {
        std::string bytes;
        ASSERT_NO_FATAL_FAILURE(recipe.make(in, bytes)) << recipe.name;
        add(wxString::FromUTF8(recipe.name), bytes);
    }

    // Headers declaring enormous pictures: the decoders would allocate
    // gigabytes before reading a pixel.
    {
        std::string png = ReadTextFile(in + wxS("/valid.png"));
        png.replace(16, 8, std::string("\x00\x01\x86\xA0\x00\x01\x86\xA0", 8)); // 100000 x 100000
        add(wxS("huge.png"), png);
        std::string bmp = ReadTextFile(in + wxS("/valid.bmp"));
        bmp.replace(18, 8, std::string("\xA0\x86\x01\x00\xA0\x86\x01\x00", 8));
        add(wxS("huge.bmp"), bmp);
        std::string pcx = ReadTextFile(in + wxS("/valid.pcx"));
        pcx.replace(8, 4, "\xFF\xFF\xFF\xFF");
        add(wxS("huge.pcx"), pcx);
        add(wxS("huge.pnm"), "P6\n60000 60000\n255\n" + std::string(60000 * 3, '\0'));
        add(wxS("huge.xpm"), "/* XPM */\nstatic char *huge[] = {\n\"60000 60000 1 1\",\n\"a c #FF0000\",\n");
        std::string jpeg = ReadTextFile(in + wxS("/valid.jpg"));
        const std::size_t sof = jpeg.find("\xFF\xC0");
        ASSERT_NE(sof, std::string::npos);
        std::string justOver = jpeg;
        jpeg.replace(sof + 5, 4, "\xFF\xF0\xFF\xF0"); // 65520 x 65520
        add(wxS("huge.jpg"), jpeg);
        // Just past 2^27 pixels, which the decoder would fill with grey.
        justOver.replace(sof + 5, 4, "\x2D\x50\x2D\x50"); // 11600 x 11600
        add(wxS("justover.jpg"), justOver);
        std::string gifHuge = ReadTextFile(gif);
        gifHuge.replace(6, 4, "\xFF\xFF\xFF\xFF");
        const std::size_t descriptor = gifHuge.find('\x2C', 13);
        ASSERT_NE(descriptor, std::string::npos);
        gifHuge.replace(descriptor + 5, 4, "\xFF\xFF\xFF\xFF");
        add(wxS("huge.gif"), gifHuge);
        // Little-endian TIFF, one directory: width and length only.
        std::string tiff("II*\0\x08\0\0\0\x02\0", 10);
        tiff += std::string("\x00\x01\x04\x00\x01\x00\x00\x00\xA0\x86\x01\x00", 12);
        tiff += std::string("\x01\x01\x04\x00\x01\x00\x00\x00\xA0\x86\x01\x00", 12);
        tiff += std::string(4, '\0');
        add(wxS("huge.tif"), tiff);
        add(wxS("huge.webp"), fixtures::WebpClaiming(ReadTextFile(in + wxS("/valid.webp")), 16383, 16383));
        add(wxS("huge.avif"), fixtures::HeifClaiming(ReadTextFile(in + wxS("/valid.avif")), 60000, 60000));
        add(wxS("huge.heic"), fixtures::HeifClaiming(ReadTextFile(in + wxS("/valid.heic")), 60000, 60000));
        add(wxS("huge.jxl"), fixtures::JxlClaiming(60000, 60000));
        add(wxS("huge.svg"), fixtures::SvgClaiming(100000, 100000));
        // Small declared sizes that cost a great deal to draw.
        add(wxS("uses.svg"), fixtures::SvgUseBomb());
        add(wxS("nested.svg"), fixtures::SvgNested(100000));
        add(wxS("entities.svg"), fixtures::SvgEntityBomb());
    }

    std::vector<wxString> paths;
    for (const auto& [path, bytes] : bad)
    {
        ASSERT_TRUE(!bytes.empty() || path.AfterLast('/').StartsWith(wxS("empty."))) << path;
        ASSERT_TRUE(WriteTextFile(path, bytes));
        paths.push_back(path);
    }
    // Things that are no picture files at all.
    ASSERT_TRUE(wxMkdir(in + wxS("/folder.png")));
    paths.push_back(in + wxS("/folder.png"));
    ASSERT_EQ(symlink((in + wxS("/nowhere.png")).fn_str(), (in + wxS("/dangling.png")).fn_str()), 0);
    paths.push_back(in + wxS("/dangling.png"));
    // Opening a FIFO would wait for a writer forever.
    ASSERT_EQ(mkfifo((in + wxS("/pipe.png")).fn_str(), 0600), 0);
    paths.push_back(in + wxS("/pipe.png"));
    paths.push_back(in + wxS("/missing.png"));
    paths.push_back(in + wxS("/readme.txt"));

    {
        LogCapture control;
        wxLogWarning("control");
        ASSERT_EQ(control.Records().size(), 1u) << "the capture hears nothing";
    }
    LogCapture log;

    for (const wxString& path : paths)
    {
        SCOPED_TRACE(path.utf8_string());
        wxImage image;
        EXPECT_FALSE(tvLoadImage(path, wxSize(10, 10), image));
        EXPECT_FALSE(image.IsOk());
        const bool png = wxDetermineImageType(path) == wxBITMAP_TYPE_PNG;
        const wxString destination = out + (png ? wxS("/out.bmp") : wxS("/out.png"));
        EXPECT_EQ(tvConvertImageFile(path, destination, png ? wxBITMAP_TYPE_BMP : wxBITMAP_TYPE_PNG, wxSize(64, 48)),
                  tvCONVERT_LOAD_FAILED);
        EXPECT_FALSE(wxFileExists(destination));
    }
    EXPECT_EQ(log.AtLeast(wxLOG_Max), std::vector<wxString>());
    // The intact originals still load, so the damage is what failed above.
    for (const wxString& path : valid)
    {
        wxImage image;
        EXPECT_TRUE(tvLoadImage(path, wxSize(64, 48), image)) << path;
    }
}

TEST_F(ImageConvert, FailedSavesLeaveTheFolderAsItWas)
{
    const wxString source = MakeSource(wxS("photo.png"), 64, 48);
    ASSERT_TRUE(WriteTextFile(out + wxS("/plain"), "a file, not a folder"));
    ASSERT_TRUE(wxMkdir(out + wxS("/taken.bmp")));
    const wxString readOnly = out + wxS("/readonly");
    ASSERT_TRUE(wxMkdir(readOnly, 0555));
    const std::set<wxString> before = Entries(out);

    std::vector<wxString> destinations = {
        out + wxS("/missing/photo.bmp"),
        out + wxS("/plain/photo.bmp"),
        out + wxS("/taken.bmp"),
        // Not even root may create files here.
        wxS("/proc/tavolux-test-photo.bmp"),
    };
    // Root writes into read-only folders regardless.
    if (geteuid() != 0)
        destinations.push_back(readOnly + wxS("/photo.bmp"));

    for (const wxString& destination : destinations)
        EXPECT_EQ(tvConvertImageFile(source, destination, wxBITMAP_TYPE_BMP, wxSize(64, 48)), tvCONVERT_SAVE_FAILED)
            << destination;
    EXPECT_EQ(Entries(out), before);
    EXPECT_TRUE(Entries(readOnly).empty());
    EXPECT_FALSE(wxFileExists(wxS("/proc/tavolux-test-photo.bmp")));
}

TEST_F(ImageConvert, ExistingFileSurvivesAFailedSave)
{
    const wxString source = MakeSource(wxS("photo.png"), 640, 480);
    const struct
    {
        const char* name;
        int type;
    } cases[] = {
        // No handler at all: "ICO" and unknown type names.
        {"photo.ico", -1},
        // A handler that gives up half-way: icons stop at 256 pixels.
        {"photo.ico", wxBITMAP_TYPE_ICO},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString destination = out + wxS("/") + c.name;
        ASSERT_TRUE(WriteTextFile(destination, "the old content"));
        LogCapture log;

        EXPECT_EQ(tvConvertImageFile(source, destination, c.type, wxSize(640, 480)), tvCONVERT_SAVE_FAILED);

        EXPECT_TRUE(ReadTextFile(destination) == "the old content");
        EXPECT_EQ(Entries(out), (std::set<wxString>{wxString(c.name)}));
        EXPECT_EQ(log.AtLeast(wxLOG_Max), std::vector<wxString>());
        wxRemoveFile(destination);
    }
}

TEST_F(ImageConvert, SavedFilesGetTheUsualPermissions)
{
    const wxString source = MakeSource(wxS("photo.png"), 32, 24);
    auto mode = [](const wxString& path) {
        struct stat status
        {
        };
        return stat(path.fn_str(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };
    const mode_t previous = umask(022);

    const wxString fresh = out + wxS("/fresh.bmp");
    ASSERT_EQ(tvConvertImageFile(source, fresh, wxBITMAP_TYPE_BMP, wxSize(32, 24)), tvCONVERT_OK);
    EXPECT_EQ(mode(fresh), 0644u);

    umask(077);
    const wxString narrow = out + wxS("/narrow.bmp");
    ASSERT_EQ(tvConvertImageFile(source, narrow, wxBITMAP_TYPE_BMP, wxSize(32, 24)), tvCONVERT_OK);
    EXPECT_EQ(mode(narrow), 0600u);

    // A replaced file keeps its own.
    const wxString kept = out + wxS("/kept.xpm");
    ASSERT_TRUE(WriteTextFile(kept, "old"));
    ASSERT_EQ(chmod(kept.fn_str(), 0640), 0);
    ASSERT_EQ(tvConvertImageFile(source, kept, wxBITMAP_TYPE_XPM, wxSize(32, 24)), tvCONVERT_OK);
    EXPECT_EQ(mode(kept), 0640u);
    EXPECT_EQ(Load(kept).GetSize(), wxSize(32, 24));

    umask(previous);
}

// A link beside the pictures (an unpacked archive, a shared folder) at the
// name an output would get: every writer leaves it and what it points to
// alone, writes nothing, and says why.
TEST_F(ImageConvert, RefusesASymbolicLinkAtTheOutputName)
{
    const wxString source = MakeSource(wxS("photo.png"), 32, 24);
    wxImage image;
    ASSERT_TRUE(tvLoadImage(source, wxSize(32, 24), image));
    const wxString outside = MakeTestDir(wxS("outside"));
    ASSERT_FALSE(outside.empty());

    const struct
    {
        const char* name;
        // The output's extension, and the writing of source to destination.
        const char* extension;
        std::function<tvConversionResult(const wxString& destination)> write;
    } writers[] = {
        {"convert to BMP", "bmp",
         [&](const wxString& to) {
             return tvConvertImageFile(source, to, wxBITMAP_TYPE_BMP, wxSize(32, 24));
         }},
        {"convert to XPM", "xpm",
         [&](const wxString& to) {
             return tvConvertImageFile(source, to, wxBITMAP_TYPE_XPM, wxSize(32, 24));
         }},
        {"convert to JPEG", "jpg",
         [&](const wxString& to) {
             return tvConvertImageFile(source, to, wxBITMAP_TYPE_JPEG, wxSize(32, 24));
         }},
        {"convert to TIFF", "tif",
         [&](const wxString& to) {
             return tvConvertImageFile(source, to, wxBITMAP_TYPE_TIFF, wxSize(32, 24));
         }},
        {"C array", "inc",
         [&](const wxString& to) {
             return tvExportCData(source, to);
         }},
        {"save a decoded image", "png",
         [&](const wxString& to) {
             return tvSaveImageFile(image, to, wxBITMAP_TYPE_PNG);
         }},
        // Tells no reason: false is all it has.
        {"XPM writer", "xpm",
         [&](const wxString& to) {
             return wxXPMWriter().WriteImage(image, to) ? tvCONVERT_OK : tvCONVERT_OUTPUT_IS_LINK;
         }},
    };
    const struct
    {
        const char* name;
        wxString target;
        // The file the link points to; empty when dangling.
        wxString targetFile;
    } links[] = {
        {"to a file in the folder", wxS("keep.txt"), out + wxS("/keep.txt")},
        {"to a file outside", wxS("../") + wxFileName(outside).GetFullName() + wxS("/victim.conf"),
         outside + wxS("/victim.conf")},
        {"dangling", wxS("../") + wxFileName(outside).GetFullName() + wxS("/nothing.conf"), wxString()},
    };
    for (const auto& writer : writers)
        for (const auto& link : links)
        {
            SCOPED_TRACE(std::string(writer.name) + ", a link " + link.name);
            const wxString destination = out + wxS("/photo.") + writer.extension;
            if (!link.targetFile.empty())
            {
                ASSERT_TRUE(WriteTextFile(link.targetFile, "keep me"));
            }
            ASSERT_EQ(symlink(link.target.fn_str(), destination.fn_str()), 0);
            const std::set<wxString> outBefore = Entries(out), outsideBefore = Entries(outside);

            EXPECT_EQ(writer.write(destination), tvCONVERT_OUTPUT_IS_LINK);

            char pointsTo[PATH_MAX] = {};
            ASSERT_GT(readlink(destination.fn_str(), pointsTo, sizeof pointsTo - 1), 0);
            EXPECT_EQ(wxString(pointsTo), link.target);
            if (!link.targetFile.empty())
            {
                EXPECT_EQ(ReadTextFile(link.targetFile), "keep me");
            }
            EXPECT_EQ(Entries(out), outBefore);
            EXPECT_EQ(Entries(outside), outsideBefore);
            wxRemoveFile(destination);
            if (!link.targetFile.empty())
                wxRemoveFile(link.targetFile);
        }
}

void ExpectColour(const wxImage& image, int x, int y, const wxColour& expected)
{
    const int actual[3] = {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    const int wanted[3] = {expected.Red(), expected.Green(), expected.Blue()};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], wanted[c], 40) << "channel " << c << " at " << x << "," << y;
}

// Left half one colour, right half another, made by ImageMagick in every
// flavour the decoders treat differently.
TEST_F(ImageConvert, EveryKindOfInputConvertsToEveryType)
{
    const std::string halves = "-size 32x48 xc:red -size 32x48 xc:blue +append";
    const std::string frames = "-size 64x48 xc:red -size 64x48 xc:blue -size 64x48 xc:lime";
    const wxColour red(255, 0, 0), blue(0, 0, 255);
    const struct
    {
        const char* name;
        std::string arguments;
        const char* format;
        wxColour left;
        wxColour right;
        // Fully transparent: any colour will do.
        bool leftTransparent;
    } sources[] = {
        {"alpha.png", "-size 32x48 xc:none -size 32x48 xc:blue +append", "PNG32", red, blue, true},
        {"palette.png", halves, "PNG8", red, blue, false},
        {"palette.bmp", halves + " -type palette -compress none", "BMP3", red, blue, false},
        {"rle.bmp", halves + " -type palette -compress RLE", "BMP3", red, blue, false},
        {"deep.png", halves + " -depth 16", "PNG48", red, blue, false},
        {"deep.tif", halves + " -depth 16 -compress none", "TIFF", red, blue, false},
        {"grey.png", "-size 32x48 xc:gray20 -size 32x48 xc:gray80 +append -type grayscale", "PNG", wxColour(51, 51, 51),
         wxColour(204, 204, 204), false},
        {"cmyk.jpg", halves + " -colorspace cmyk -quality 95", "JPEG", red, blue, false},
        // The first page or frame is the picture.
        {"pages.tif", frames, "TIFF", red, red, false},
        {"anim.gif", "-delay 10 " + frames + " -loop 0", "GIF", red, red, false},
        {"masked.gif", "-size 32x48 xc:none -size 32x48 xc:blue +append", "GIF", red, blue, true},
        {"plain.pcx", halves, "PCX", red, blue, false},
        {"plain.pnm", halves + " -depth 8", "PNM", red, blue, false},
        {"deep.pnm", halves + " -depth 16", "PNM", red, blue, false},
        {"alpha.pam", "-size 32x48 xc:none -size 32x48 xc:blue +append -depth 16", "PAM", red, blue, true},
        {"plain.xpm", halves, "XPM", red, blue, false},
        {"lossless.webp", halves + " -define webp:lossless=true", "WEBP", red, blue, false},
        {"photo.heic", halves + " -quality 95", "HEIC", red, blue, false},
        {"photo.avif", halves + " -quality 95", "AVIF", red, blue, false},
        {"drawing.svg", "", "", red, blue, false},
    };
    for (const auto& s : sources)
    {
        const wxString source = in + wxS("/") + s.name;
        if (wxDetermineImageType(source) == tvBITMAP_TYPE_SVG)
            ASSERT_TRUE(WriteTextFile(source, "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='48'>"
                                              "<rect width='32' height='48' fill='red'/>"
                                              "<rect x='32' width='32' height='48' fill='blue'/></svg>"));
        else
            ASSERT_TRUE(MagickConvert(s.arguments, s.format, source)) << s.name;
        for (const OutputType& output : kOutputTypes)
        {
            if (output.type == wxDetermineImageType(source))
                continue;
            const wxString destination = tvMakeDestinationPath(out, source, output.name);
            SCOPED_TRACE(destination.utf8_string());

            ASSERT_EQ(tvConvertImageFile(source, destination, output.type, wxSize(64, 48)), tvCONVERT_OK);

            const wxImage written = Load(destination);
            ASSERT_TRUE(written.IsOk());
            ASSERT_EQ(written.GetSize(), wxSize(64, 48));
            EXPECT_EQ(Identify(destination), "64 48");
            ExpectColour(written, 48, 24, s.right);
            if (!s.leftTransparent)
                ExpectColour(written, 16, 24, s.left);
            wxRemoveFile(destination);
        }
    }
    // No temporary files either.
    EXPECT_TRUE(Entries(out).empty());
}

TEST_F(ImageConvert, ExportsTheSourceBytesAsAConstantArray)
{
    const wxString source = in + wxS("/cat.png");
    ASSERT_TRUE(WriteTextFile(source, std::string("\x89PNG\r\n\x1a\n", 8)));
    const wxString destination = out + wxS("/cat.inc");
    ASSERT_TRUE(WriteTextFile(destination, "the old content"));

    ASSERT_EQ(tvExportCData(source, destination), tvCONVERT_OK);

    const std::string text = ReadTextFile(destination);
    EXPECT_EQ(text.rfind("static const unsigned char cat_png[] = {\n", 0), 0u) << text;
    EXPECT_NE(text.find("0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, "), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 3), "};\n");
    EXPECT_EQ(Entries(out), (std::set<wxString>{wxS("cat.inc")}));
}

TEST_F(ImageConvert, FailedExportLeavesTheDestinationAlone)
{
    const wxString source = in + wxS("/cat.png");
    ASSERT_TRUE(WriteTextFile(source, "bytes"));
    ASSERT_TRUE(wxMkdir(in + wxS("/folder.png")));
    ASSERT_EQ(mkfifo((in + wxS("/pipe.png")).fn_str(), 0600), 0);
    ASSERT_TRUE(WriteTextFile(out + wxS("/plain"), "a file, not a folder"));
    const wxString existing = out + wxS("/cat.inc");
    ASSERT_TRUE(WriteTextFile(existing, "the old content"));
    const std::set<wxString> before = Entries(out);

    const struct
    {
        wxString source;
        wxString destination;
    } cases[] = {
        {in + wxS("/missing.png"), existing},
        {in + wxS("/folder.png"), existing},
        // Reading a FIFO would wait for a writer forever.
        {in + wxS("/pipe.png"), existing},
        // Opens, then fails to read: the half-written export goes.
        {wxS("/proc/self/mem"), existing},
        {source, out + wxS("/missing/cat.inc")},
        {source, out + wxS("/plain/cat.inc")},
    };
    for (const auto& c : cases)
        EXPECT_NE(tvExportCData(c.source, c.destination), tvCONVERT_OK) << c.source << " to " << c.destination;
    EXPECT_TRUE(ReadTextFile(existing) == "the old content");
    EXPECT_EQ(Entries(out), before);
}

} // namespace
