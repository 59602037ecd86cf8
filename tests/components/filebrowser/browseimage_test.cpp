// The image preview plug-in: recognition, the drawn preview, the cache entry,
// silence on unreadable files, and the dialog and palette callbacks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/base64.h>
#include <wx/datetime.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/palette.h>
#include <wx/settings.h>

#include "filebrowser/browseimage.h"
#include "filebrowser/browser.h"
#include "support/decoderbreakers.h"
#include "support/fixturebuilders.h"
#include "uiutils/effects.h"
#include "engine/decodehelper.h"
#include "engine/imagetype.h"
#include "support/logcapture.h"
#include "support/testenv.h"

#include "filebrowser/missimg.xpm"

// Readable colours in failure messages.
static void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
}

namespace {

const int kPreviewSize = 200;
const wxColour kRed(200, 30, 40);
const wxColour kBlue(30, 40, 210);

wxColour Face()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}

wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool AllPixels(const wxImage& image, const wxColour& colour)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (PixelAt(image, x, y) != colour)
                return false;
    return true;
}

bool Near(const wxColour& a, const wxColour& b, int tolerance)
{
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

wxImage Solid(int width, int height, const wxColour& colour)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return image;
}

// Left half red, right half blue: shows that the picture is the file's, the
// right way round.
wxImage Halves(int width, int height)
{
    wxImage image = Solid(width, height, kRed);
    image.SetRGB(wxRect(width / 2, 0, width - width / 2, height), kBlue.Red(), kBlue.Green(), kBlue.Blue());
    return image;
}

// Tells the colour a picture pixel should have (relative to the picture's
// top-left corner), or nothing where any colour will do.
using PictureRule = std::function<std::optional<wxColour>(int x, int y)>;

// The whole preview we expect: the face colour, the picture in its
// rectangle, and the sunken frame two pixels around it.
class ExpectedPreview
{
public:
    ExpectedPreview(const wxRect& picture, PictureRule rule, int tolerance = 0)
        : m_picture(picture),
          m_rule(std::move(rule)),
          m_tolerance(tolerance),
          m_frame(kPreviewSize * kPreviewSize, Face())
    {
        const wxEffects effects;
        const int x = picture.x - 2, y = picture.y - 2, w = picture.width + 4, h = picture.height + 4;
        Line(x, y, x + w - 1, y, effects.GetMediumShadow());
        Line(x, y, x, y + h - 1, effects.GetMediumShadow());
        Line(x + 1, y + 1, x + w - 2, y + 1, effects.GetDarkShadow());
        Line(x + 1, y + 1, x + 1, y + h - 1, effects.GetDarkShadow());
        Line(x + w - 1, y, x + w - 1, y + h - 1, effects.GetHighlightColour());
        Line(x, y + h - 1, x + w, y + h - 1, effects.GetHighlightColour());
        Line(x + w - 2, y + 1, x + w - 2, y + h - 2, effects.GetLightShadow());
        Line(x + 1, y + h - 2, x + w - 1, y + h - 2, effects.GetLightShadow());
    }

    // Lists the pixels that differ (empty when all match).
    std::string Compare(const wxImage& got) const
    {
        if (got.GetWidth() != kPreviewSize || got.GetHeight() != kPreviewSize)
            return "preview size differs";
        std::ostringstream out;
        int wrong = 0;
        for (int y = 0; y < kPreviewSize; ++y)
            for (int x = 0; x < kPreviewSize; ++x)
            {
                std::optional<wxColour> want = m_frame[y * kPreviewSize + x];
                int tolerance = 0;
                if (m_picture.Contains(x, y))
                {
                    want = m_rule(x - m_picture.x, y - m_picture.y);
                    tolerance = m_tolerance;
                }
                const wxColour pixel = PixelAt(got, x, y);
                if (want && !Near(pixel, *want, tolerance) && ++wrong <= 10)
                    out << "(" << x << "," << y << ") is " << pixel.GetAsString(wxC2S_HTML_SYNTAX) << " not "
                        << want->GetAsString(wxC2S_HTML_SYNTAX) << "\n";
            }
        if (wrong > 10)
            out << "... " << wrong << " pixels differ\n";
        return out.str();
    }

private:
    // Horizontal or vertical, without the end point, as wxDC::DrawLine.
    void Line(int x1, int y1, int x2, int y2, const wxColour& colour)
    {
        const int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0;
        const int dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
        for (int x = x1, y = y1; x != x2 || y != y2; x += dx, y += dy)
            if (x >= 0 && x < kPreviewSize && y >= 0 && y < kPreviewSize)
                m_frame[y * kPreviewSize + x] = colour;
    }

    wxRect m_picture;
    PictureRule m_rule;
    int m_tolerance;
    std::vector<wxColour> m_frame;
};

PictureRule AllOf(const wxColour& colour)
{
    return [colour](int, int) {
        return std::optional<wxColour>(colour);
    };
}

// Red on the left, blue on the right, a column of either in the middle.
PictureRule HalvesOf(int width)
{
    return [width](int x, int) -> std::optional<wxColour> {
        if (x < width / 2 - 1)
            return kRed;
        if (x > width / 2)
            return kBlue;
        return std::nullopt;
    };
}

// The built-in missing-image picture, with the face colour where it is
// transparent.
PictureRule MissingPicture()
{
    const wxImage missing(missimg_xpm);
    return [missing](int x, int y) -> std::optional<wxColour> {
        if (missing.HasMask() &&
            PixelAt(missing, x, y) == wxColour(missing.GetMaskRed(), missing.GetMaskGreen(), missing.GetMaskBlue()))
            return Face();
        return PixelAt(missing, x, y);
    };
}

const wxRect kMissingRect(84, 84, 32, 32);

// What the process writes to stderr meanwhile: decoders print their
// complaints there unless told not to.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = dup(STDERR_FILENO);
        if (m_file && m_saved >= 0)
            dup2(fileno(m_file), STDERR_FILENO);
    }
    ~StderrCapture() { Restore(); }

    std::string Finish()
    {
        Restore();
        std::string text;
        if (!m_file)
            return text;
        std::rewind(m_file);
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            text.append(buffer, n);
        std::fclose(m_file);
        m_file = nullptr;
        return text;
    }

private:
    void Restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

// What one rendering produced.
struct Rendering
{
    bool result = false;
    wxImage picture;
    std::vector<wxString> messages;
    std::string stderrText;
};

bool IsJpeg(const wxString& name)
{
    return name.Lower().EndsWith(".jpg") || name.Lower().EndsWith(".jpeg");
}

// The colours of an image with few of them, as a palette.
wxPalette PaletteOf(const wxImage& image)
{
    std::vector<unsigned char> red, green, blue;
    std::set<unsigned long> seen;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (seen.insert(PixelAt(image, x, y).GetRGB()).second)
            {
                red.push_back(image.GetRed(x, y));
                green.push_back(image.GetGreen(x, y));
                blue.push_back(image.GetBlue(x, y));
            }
    return wxPalette(static_cast<int>(red.size()), red.data(), green.data(), blue.data());
}

class ImagePreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureImageHandlers();
        dir = MakeTestDir(wxS("preview"));
        ASSERT_FALSE(dir.empty());
    }

    void TearDown() override { delete entry; }

    wxString Path(const wxString& name) const { return dir + wxS("/") + name; }

    // Saves image under name, in the format the name's extension gives:
    // the toolkit's types by the toolkit; WebP, HEIF and JPEG XL by libvips
    // from a PNG, without loss; SVG as a drawing of that PNG.
    wxString Save(const wxImage& image, const wxString& name)
    {
        const wxString path = Path(name);
        const int type = wxDetermineImageType(path);
        if (type == tvBITMAP_TYPE_SVG)
        {
            const std::string png = PngBytes(image);
            const std::string size =
                "width='" + std::to_string(image.GetWidth()) + "' height='" + std::to_string(image.GetHeight()) + "'";
            EXPECT_TRUE(WriteTextFile(
                path, "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' " + size +
                          "><image " + size + " xlink:href='data:image/png;base64," +
                          wxBase64Encode(png.data(), png.size()).utf8_string() + "'/></svg>"));
            return path;
        }
        if (type > wxBITMAP_TYPE_ANY)
        {
            const wxString png = Path(wxS("made-for-") + name + wxS(".png"));
            EXPECT_TRUE(WriteTextFile(png, PngBytes(image)));
            EXPECT_TRUE(decoderbreakers::VipsCopy(png, path, "[lossless]")) << path;
            wxRemoveFile(png);
            return path;
        }
        wxImage copy = image;
        if (IsJpeg(name))
            copy.SetOption(wxIMAGE_OPTION_QUALITY, 95);
        // The GIF writer wants a palette; ours hold few colours.
        if (name.Lower().EndsWith(".gif"))
            copy.SetPalette(PaletteOf(copy));
        EXPECT_TRUE(copy.SaveFile(path, static_cast<wxBitmapType>(type))) << path;
        return path;
    }

    static std::string PngBytes(const wxImage& image)
    {
        wxMemoryOutputStream bytes;
        EXPECT_TRUE(image.SaveFile(bytes, wxBITMAP_TYPE_PNG));
        std::string png(bytes.GetLength(), '\0');
        bytes.CopyTo(&png[0], png.size());
        return png;
    }

    // Draws file into a fresh 200 by 200 preview (white, as the preview
    // window hands it over), with the fixture's entry unless item says
    // otherwise. Without a name, through RenderPreview, which keys the entry
    // by the file itself.
    Rendering Render(const wxString& file, wxFileBrowserCacheItem** item, const wxString& name = wxString())
    {
        Rendering rendering;
        wxBitmap bitmap(kPreviewSize, kPreviewSize, 24);
        LogCapture log;
        StderrCapture errors;
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            const wxRect rect(0, 0, kPreviewSize, kPreviewSize);
            rendering.result = name.empty() ? plugin.RenderPreview(nullptr, file, dc, rect, item)
                                            : plugin.DoRenderPreview(nullptr, name, file, dc, rect, item);
            dc.SelectObject(wxNullBitmap);
        }
        rendering.stderrText = errors.Finish();
        rendering.messages = log.AtLeast(wxLOG_Max);
        rendering.picture = bitmap.ConvertToImage();
        return rendering;
    }

    Rendering Render(const wxString& file) { return Render(file, &entry); }

    // Drops the entry an earlier rendering in the same test left.
    void ForgetEntry()
    {
        delete entry;
        entry = nullptr;
    }

    wxFileBrowserCacheItemImage* ImageEntry() const { return wxDynamicCast(entry, wxFileBrowserCacheItemImage); }

    // The missing-image picture drawn and cached, without a word in the log.
    void ExpectMissingPicture(const Rendering& rendering) const
    {
        ASSERT_TRUE(rendering.result);
        EXPECT_EQ(ExpectedPreview(kMissingRect, MissingPicture()).Compare(rendering.picture), "");
        ASSERT_NE(ImageEntry(), nullptr);
        EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(32, 32));
        EXPECT_TRUE(rendering.messages.empty()) << rendering.messages.front();
    }

    // The same, and nothing on stderr either.
    void ExpectMissingPictureSilently(const Rendering& rendering) const
    {
        ASSERT_NO_FATAL_FAILURE(ExpectMissingPicture(rendering));
        EXPECT_EQ(rendering.stderrText, "");
    }

    static void SetModificationTime(const wxString& path, time_t seconds)
    {
        const wxDateTime when(seconds);
        ASSERT_TRUE(wxFileName(path).SetTimes(&when, &when, nullptr));
    }

    wxFileBrowserPluginImage plugin;
    wxString dir;
    wxFileBrowserCacheItem* entry = nullptr;
};

// Recognition

struct NameCase
{
    const char* name;
    bool recognised;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c)
{
    return out << "\"" << c.name << "\"";
}

const NameCase kNameCases[] = {
    {"/pictures/Photo.JPG", true},
    {"/pictures/photo.jpeg", true},
    {"/pictures/anim.Gif", true},
    {"/pictures/scan.bmp", true},
    {"/pictures/shot.PNG", true},
    {"/pictures/old.pcx", true},
    {"/pictures/raw.pnm", true},
    {"/pictures/icon.XpM", true},
    {"/pictures/scan.tif", true},
    {"/pictures/scan.TIFF", true},
    {"/my pictures/holiday 1.png", true},
    {"/pictures/readme", false},
    {"/pictures/notes.txt", false},
    {"/pictures/icon.ico", false},
    {"/pictures/photo.jpe", false},
    // The other PNM names and the newer formats are images as well.
    {"/pictures/grey.pgm", true},
    {"/pictures/phone.HEIC", true},
    {"/pictures/web.webp", true},
    {"/pictures/photo.avif", true},
    {"/pictures/icon.svg", true},
    {"/pictures/photo.jxl", true},
    {"/pictures/cursor.cur", false},
    {"/pictures/mask.xbm", false},
    {"/pictures/old.tga", false},
    {"/pictures/archive.tar.gz", false},
    {"/pictures/.png", false},
    {"/pictures.png/file", false},
    {"/pictures/photo.png ", false},
    {"", false},
};

class ImagePluginRecognition : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ImagePluginRecognition, TakesExactlyTheImageExtensions)
{
    const wxFileBrowserPluginImage plugin;
    EXPECT_EQ(plugin.RecogniseFileType(nullptr, wxString::FromUTF8(GetParam().name)), GetParam().recognised);
}

INSTANTIATE_TEST_SUITE_P(Names, ImagePluginRecognition, ::testing::ValuesIn(kNameCases));

// Fitting and drawing

// An image's size, and where its picture is drawn once fitted.
struct FitCase
{
    int width;
    int height;
    wxRect drawn;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c)
{
    return out << c.width << "x" << c.height;
}

class ImagePreviewFitting : public ImagePreview, public ::testing::WithParamInterface<FitCase>
{
protected:
    // The entry holds the image's size and the fitted picture's.
    void ExpectFittedEntry() const
    {
        const FitCase& c = GetParam();
        ASSERT_NE(ImageEntry(), nullptr);
        EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(c.width, c.height));
        EXPECT_EQ(ImageEntry()->GetImage().GetSize(), c.drawn.GetSize());
    }
};

const FitCase kFitCases[] = {
    // Scaled by 196/400, centred vertically.
    {400, 100, {2, 75, 196, 49}},
    {100, 400, {75, 2, 49, 196}},
    // Square: by the height ratio.
    {300, 300, {2, 2, 196, 196}},
    // Small images are never enlarged.
    {50, 40, {75, 80, 50, 40}},
    {196, 196, {2, 2, 196, 196}},
    {197, 196, {2, 2, 196, 195}},
    {196, 197, {2, 2, 195, 196}},
    // The other side is rounded to the nearest pixel: 1.96 rows are two.
    {1000, 10, {2, 99, 196, 2}},
    // Four rows would shrink to none; one is kept, and the width fills the
    // box.
    {3000, 4, {2, 99, 196, 1}},
};

class ImagePreviewFit : public ImagePreviewFitting
{
};

TEST_P(ImagePreviewFit, DrawsTheFittedImageCentredInASunkenFrame)
{
    const FitCase& c = GetParam();
    const wxString path = Save(Solid(c.width, c.height, kRed), wxS("image.png"));

    const Rendering rendering = Render(path);

    ASSERT_TRUE(rendering.result);
    EXPECT_EQ(ExpectedPreview(c.drawn, AllOf(kRed)).Compare(rendering.picture), "");
    ASSERT_NO_FATAL_FAILURE(ExpectFittedEntry());
    EXPECT_EQ(ImageEntry()->GetFilename(), path);
    EXPECT_EQ(ImageEntry()->GetModifiedTime(), wxFileModificationTime(path));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImagePreviewFit, ::testing::ValuesIn(kFitCases));

// Every format, as the toolkit or libvips writes it: a 60 by 30 picture at
// (70, 85).
class ImagePreviewFormat : public ImagePreview, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ImagePreviewFormat, LoadsEachFormat)
{
    const wxString name = wxString::FromUTF8(GetParam());
    // JPEG loses detail; HEIF, even without loss, rounds through YUV.
    const int tolerance = IsJpeg(name) ? 12 : wxDetermineImageType(name) == tvBITMAP_TYPE_HEIF ? 2 : 0;
    const wxString path = Save(Halves(60, 30), name);

    const Rendering rendering = Render(path);

    ASSERT_TRUE(rendering.result);
    EXPECT_EQ(ExpectedPreview(wxRect(70, 85, 60, 30), HalvesOf(60), tolerance).Compare(rendering.picture), "");
    ASSERT_NE(ImageEntry(), nullptr);
    EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(60, 30));
    EXPECT_TRUE(rendering.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Extensions, ImagePreviewFormat,
                         ::testing::Values("a.jpg", "a.jpeg", "a.gif", "a.bmp", "a.png", "a.pcx", "a.pnm", "a.xpm",
                                           "a.tif", "a.tiff", "A.PNG", "B.JPG", "a.ppm", "a.webp", "a.avif", "a.heic",
                                           "a.jxl", "a.svg"));

TEST_F(ImagePreview, DrawsWithoutCachingWhenNoItemIsWanted)
{
    const wxString path = Save(Solid(400, 100, kBlue), wxS("wide.png"));

    const Rendering rendering = Render(path, nullptr);

    ASSERT_TRUE(rendering.result);
    EXPECT_EQ(ExpectedPreview(wxRect(2, 75, 196, 49), AllOf(kBlue)).Compare(rendering.picture), "");
}

TEST_F(ImagePreview, ShowsTheFaceColourThroughTransparentPixels)
{
    // Transparent on the left; the right half is red.
    wxImage alpha = Solid(60, 40, kRed);
    alpha.InitAlpha();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x)
            alpha.SetAlpha(x, y, wxIMAGE_ALPHA_TRANSPARENT);
    wxImage masked = Solid(60, 40, kRed);
    masked.SetRGB(wxRect(0, 0, 30, 40), 1, 2, 3);
    masked.SetMaskColour(1, 2, 3);

    const PictureRule rule = [](int x, int) {
        return std::optional<wxColour>(x < 30 ? Face() : kRed);
    };
    for (const auto& [image, name] : {std::pair(alpha, "alpha.png"), std::pair(masked, "masked.xpm"),
                                      std::pair(masked, "masked.gif"), std::pair(masked, "masked.png")})
    {
        SCOPED_TRACE(name);
        const Rendering rendering = Render(Save(image, name), nullptr);
        ASSERT_TRUE(rendering.result);
        EXPECT_EQ(ExpectedPreview(wxRect(70, 80, 60, 40), rule).Compare(rendering.picture), "");
    }
}

TEST_F(ImagePreview, KeysTheEntryByNameButReadsTheFile)
{
    const wxString file = Save(Solid(50, 40, kBlue), wxS("real.png"));
    const wxString name = Path(wxS("shown as.png"));

    const Rendering rendering = Render(file, &entry, name);

    ASSERT_TRUE(rendering.result);
    EXPECT_EQ(ExpectedPreview(wxRect(75, 80, 50, 40), AllOf(kBlue)).Compare(rendering.picture), "");
    ASSERT_NE(ImageEntry(), nullptr);
    EXPECT_EQ(ImageEntry()->GetFilename(), name);
}

TEST_F(ImagePreview, DrawsNothingForAFileThatIsNoImage)
{
    const wxString path = Path(wxS("notes.txt"));
    ASSERT_TRUE(WriteTextFile(path, "some notes"));
    auto* given = new wxFileBrowserCacheItemImage;
    given->SetFilename(path);
    entry = given;

    // The file to read decides, not the name.
    for (const wxString& name : {path, Path(wxS("picture.png"))})
    {
        const Rendering rendering = Render(path, &entry, name);
        EXPECT_FALSE(rendering.result);
        EXPECT_TRUE(AllPixels(rendering.picture, *wxWHITE));
        EXPECT_EQ(entry, given);
        EXPECT_FALSE(given->GetImage().IsOk());
        EXPECT_EQ(given->GetModifiedTime(), 0);
    }
}

// Large JPEG files are decoded at a reduced size; what is drawn must not show
// it.

const FitCase kJpegCases[] = {
    {4000, 3000, {2, 26, 196, 147}},
    {3001, 4001, {26, 2, 147, 196}},
    // 195.76 and 49.84 rows, rounded.
    {1601, 1599, {2, 2, 196, 196}},
    {1569, 399, {2, 75, 196, 50}},
    // Just large enough to decode at half size, and just too small.
    {391, 100, {2, 75, 196, 50}},
    {390, 100, {2, 75, 196, 50}},
    {2000, 9, {2, 99, 196, 1}},
    {150, 100, {25, 50, 150, 100}},
};

class ImagePreviewJpeg : public ImagePreviewFitting
{
};

TEST_P(ImagePreviewJpeg, DrawsAsAFullDecodeWould)
{
    const FitCase& c = GetParam();
    const wxString path = Save(Halves(c.width, c.height), wxS("photo.jpg"));

    const Rendering rendering = Render(path);

    ASSERT_TRUE(rendering.result);
    ASSERT_NO_FATAL_FAILURE(ExpectFittedEntry());
    EXPECT_EQ(ExpectedPreview(c.drawn, HalvesOf(c.drawn.width), 24).Compare(rendering.picture), "");
    EXPECT_TRUE(rendering.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImagePreviewJpeg, ::testing::ValuesIn(kJpegCases));

// The cache entry

TEST_F(ImagePreview, UsesAnUpToDateEntryWithoutReadingTheFile)
{
    const wxString path = Save(Solid(100, 50, kRed), wxS("cached.png"));
    SetModificationTime(path, 1600000000);
    ASSERT_TRUE(Render(path).result);
    wxFileBrowserCacheItem* const first = entry;
    ASSERT_NE(ImageEntry(), nullptr);

    // New content, old time: only a file read would show the blue.
    Save(Solid(100, 50, kBlue), wxS("cached.png"));
    SetModificationTime(path, 1600000000);
    const Rendering rendering = Render(path);

    ASSERT_TRUE(rendering.result);
    EXPECT_EQ(entry, first);
    EXPECT_EQ(ExpectedPreview(wxRect(50, 75, 100, 50), AllOf(kRed)).Compare(rendering.picture), "");
}

TEST_F(ImagePreview, ReloadsAChangedFileIntoTheSameEntry)
{
    const wxString path = Save(Solid(100, 50, kRed), wxS("changing.png"));
    SetModificationTime(path, 1600000000);
    ASSERT_TRUE(Render(path).result);
    wxFileBrowserCacheItem* const first = entry;

    Save(Solid(40, 60, kBlue), wxS("changing.png"));
    SetModificationTime(path, 1600000100);
    const Rendering rendering = Render(path);

    ASSERT_TRUE(rendering.result);
    EXPECT_EQ(entry, first);
    EXPECT_EQ(ExpectedPreview(wxRect(80, 70, 40, 60), AllOf(kBlue)).Compare(rendering.picture), "");
    EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(40, 60));
    EXPECT_EQ(ImageEntry()->GetImage().GetSize(), wxSize(40, 60));
    EXPECT_EQ(ImageEntry()->GetModifiedTime(), 1600000100);
}

TEST_F(ImagePreview, RefreshesAStaleEntryItWasGiven)
{
    const wxString path = Save(Solid(40, 60, kBlue), wxS("stale.png"));
    SetModificationTime(path, 1600000000);
    auto* stale = new wxFileBrowserCacheItemImage;
    stale->SetFilename(path);
    stale->SetModifiedTime();
    stale->SetImage(Solid(10, 10, kRed));
    stale->SetOriginalSize(wxSize(10, 10));
    entry = stale;
    SetModificationTime(path, 1600000050);

    const Rendering rendering = Render(path);

    ASSERT_TRUE(rendering.result);
    EXPECT_EQ(entry, stale);
    EXPECT_EQ(ExpectedPreview(wxRect(80, 70, 40, 60), AllOf(kBlue)).Compare(rendering.picture), "");
    EXPECT_EQ(stale->GetOriginalSize(), wxSize(40, 60));
    EXPECT_EQ(stale->GetModifiedTime(), 1600000050);
}

TEST_F(ImagePreview, ReplacesAnEntryOfAnotherClass)
{
    const wxString path = Save(Solid(50, 40, kRed), wxS("other.png"));
    auto* foreign = new wxFileBrowserCacheItem;
    foreign->SetFilename(path);
    entry = foreign;

    const Rendering rendering = Render(path);
    // The browser deletes an entry that was replaced.
    if (entry != foreign)
        delete foreign;

    ASSERT_TRUE(rendering.result);
    ASSERT_NE(ImageEntry(), nullptr);
    EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(50, 40));
}

TEST_F(ImagePreview, ShowsTheMissingPictureOnceTheFileIsGone)
{
    const wxString path = Save(Solid(50, 40, kRed), wxS("gone.png"));
    ASSERT_TRUE(Render(path).result);
    wxFileBrowserCacheItem* const first = entry;
    ASSERT_TRUE(wxRemoveFile(path));

    const Rendering rendering = Render(path);

    ASSERT_TRUE(rendering.result);
    EXPECT_EQ(entry, first);
    EXPECT_EQ(ExpectedPreview(kMissingRect, MissingPicture()).Compare(rendering.picture), "");
    EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(32, 32));
    EXPECT_TRUE(rendering.messages.empty()) << rendering.messages.front();
}

// Unreadable files

TEST_F(ImagePreview, ShowsTheMissingPictureForACorruptFileSilently)
{
    const wxString path = Path(wxS("photo.png"));
    ASSERT_TRUE(WriteTextFile(path, std::string("\x89PNG\r\n\x1a\n", 8) + "not really a picture"));

    const Rendering rendering = Render(path);

    ASSERT_TRUE(rendering.result);
    EXPECT_EQ(ExpectedPreview(kMissingRect, MissingPicture()).Compare(rendering.picture), "");
    ASSERT_NE(ImageEntry(), nullptr);
    EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(32, 32));
    EXPECT_EQ(ImageEntry()->GetImage().GetSize(), wxSize(32, 32));
    EXPECT_EQ(ImageEntry()->GetModifiedTime(), wxFileModificationTime(path));
    EXPECT_TRUE(rendering.messages.empty()) << rendering.messages.front();
    EXPECT_EQ(rendering.stderrText, "");
}

// Little-endian and big-endian byte writers for hand-made files.
class Bytes
{
public:
    Bytes& Raw(const std::string& text)
    {
        m_data += text;
        return *this;
    }
    Bytes& U8(unsigned value)
    {
        m_data += static_cast<char>(value & 0xFF);
        return *this;
    }
    Bytes& Le16(unsigned value) { return U8(value).U8(value >> 8); }
    Bytes& Le32(std::uint32_t value) { return Le16(value & 0xFFFF).Le16(value >> 16); }
    Bytes& Be16(unsigned value) { return U8(value >> 8).U8(value); }
    Bytes& Be32(std::uint32_t value) { return Be16(value >> 16).Be16(value & 0xFFFF); }
    Bytes& Fill(std::size_t count, unsigned value)
    {
        m_data.append(count, static_cast<char>(value));
        return *this;
    }
    std::size_t Size() const { return m_data.size(); }
    const std::string& Str() const { return m_data; }

private:
    std::string m_data;
};

std::uint32_t Crc32(const std::string& data)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : data)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

std::string PngChunk(const std::string& type, const std::string& data)
{
    Bytes chunk;
    chunk.Be32(static_cast<std::uint32_t>(data.size())).Raw(type).Raw(data).Be32(Crc32(type + data));
    return chunk.Str();
}

// A PNG of the given size whose data holds one grey row, stored without
// compression.
std::string PngClaiming(std::uint32_t width, std::uint32_t height)
{
    Bytes header;
    header.Be32(width).Be32(height).U8(8).U8(0).U8(0).U8(0).U8(0);
    const std::string row = std::string(1, '\0') + std::string(std::min<std::uint32_t>(width, 1000), '\x80');
    Bytes zlib;
    zlib.U8(0x78).U8(0x01).U8(0x01).Le16(row.size()).Le16(~row.size() & 0xFFFF).Raw(row).Be32(1);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header.Str()) + PngChunk("IDAT", zlib.Str()) +
           PngChunk("IEND", "");
}

std::string BmpClaiming(std::int32_t width, std::int32_t height)
{
    Bytes bmp;
    bmp.Raw("BM").Le32(14 + 40 + 1000).Le32(0).Le32(54);
    bmp.Le32(40).Le32(width).Le32(height).Le16(1).Le16(24).Le32(0).Le32(0).Le32(2835).Le32(2835).Le32(0).Le32(0);
    return bmp.Fill(1000, 0x40).Str();
}

std::string GifFrame(unsigned width, unsigned height)
{
    Bytes frame;
    frame.U8(0x2C).Le16(0).Le16(0).Le16(width).Le16(height).U8(0);
    // Minimum code size 2, then a clear code, a pixel and the end code.
    return frame.U8(2).U8(2).U8(0x44).U8(0x01).U8(0).Str();
}

std::string GifClaiming(unsigned width, unsigned height, int frames = 1)
{
    Bytes gif;
    gif.Raw("GIF89a").Le16(width).Le16(height).U8(0x80).U8(0).U8(0).Fill(3, 0).Fill(3, 0xFF);
    for (int i = 0; i < frames; ++i)
        gif.Raw(GifFrame(width, height));
    return gif.U8(0x3B).Str();
}

std::string PnmClaiming(std::uint64_t width, std::uint64_t height)
{
    return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" + std::string(1000, '\x80');
}

std::string PcxClaiming(unsigned width, unsigned height)
{
    Bytes pcx;
    pcx.U8(10).U8(5).U8(1).U8(8).Le16(0).Le16(0).Le16(width - 1).Le16(height - 1).Le16(72).Le16(72);
    pcx.Fill(48, 0).U8(0).U8(3).Le16((width + 1) & ~1u).Le16(1).Fill(58, 0);
    for (int i = 0; i < 500; ++i)
        pcx.U8(0xC1).U8(0x80);
    return pcx.Str();
}

std::string XpmClaiming(unsigned width, unsigned height)
{
    return "/* XPM */\nstatic const char *big[] = {\n\"" + std::to_string(width) + " " + std::to_string(height) +
           " 1 1\",\n\"a c #FF0000\",\n\"aaaa\"\n};\n";
}

std::string TiffClaiming(std::uint32_t width, std::uint32_t height)
{
    struct Entry
    {
        unsigned tag, type;
        std::uint32_t value;
    };
    const Entry entries[] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},      {259, 3, 1},   {262, 3, 2},
                             {273, 4, 200},   {277, 3, 3},      {278, 4, height}, {279, 4, 1000}};
    Bytes tiff;
    tiff.Raw("II*").U8(0).Le32(8).Le16(std::size(entries));
    for (const Entry& e : entries)
        tiff.Le16(e.tag).Le16(e.type).Le32(1).Le32(e.value);
    tiff.Le32(0);
    return tiff.Fill(200 - tiff.Size(), 0).Fill(1000, 0x80).Str();
}

// A real JPEG made by the toolkit, with the frame header patched to claim
// another size.
std::string JpegClaiming(const std::string& real, unsigned width, unsigned height)
{
    std::string jpeg = real;
    for (std::size_t i = 2; i + 9 < jpeg.size();)
    {
        const unsigned marker = static_cast<unsigned char>(jpeg[i + 1]);
        const unsigned length =
            (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)
        {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width);
            break;
        }
        i += 2 + length;
    }
    return jpeg;
}

// Peak resident memory of this process so far, in megabytes.
long PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Headers claiming enormous sizes over a few bytes of data. Without a guard
// the decoders allocate, and several fill, a buffer of the claimed size: a
// gigabyte for 20000 by 20000.
TEST_F(ImagePreview, RefusesHeadersClaimingEnormousSizes)
{
    const std::string jpeg = ReadTextFile(Save(Solid(16, 16, kRed), wxS("small.jpg")));
    // libvips' own lossy WebP, AVIF and HEIC, to patch.
    const wxString png = Save(Solid(16, 16, kRed), wxS("small.png"));
    std::string webp, avif, heic;
    for (const auto& [name, bytes] : {std::pair(wxS("small.webp"), &webp), std::pair(wxS("small.avif"), &avif),
                                      std::pair(wxS("small.heic"), &heic)})
    {
        ASSERT_TRUE(decoderbreakers::VipsCopy(png, Path(name)));
        *bytes = ReadTextFile(Path(name));
    }
    const struct
    {
        const char* name;
        std::string content;
    } cases[] = {
        {"huge.webp", fixtures::WebpClaiming(webp, 16383, 16383)},
        {"huge.avif", fixtures::HeifClaiming(avif, 60000, 60000)},
        {"huge.heic", fixtures::HeifClaiming(heic, 60000, 60000)},
        {"huge.jxl", fixtures::JxlClaiming(60000, 60000)},
        {"huge.svg", fixtures::SvgClaiming(100000, 100000)},
        {"viewbox.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100000 100000'/>"},
        // Small declared sizes that cost a great deal to draw.
        {"uses.svg", fixtures::SvgUseBomb()},
        {"nested.svg", fixtures::SvgNested(100000)},
        {"entities.svg", fixtures::SvgEntityBomb()},
        {"huge.png", PngClaiming(60000, 60000)},
        {"wide.png", PngClaiming(2000000, 100)},
        {"huge.bmp", BmpClaiming(60000, 60000)},
        {"large.bmp", BmpClaiming(20000, -20000)},
        {"huge.gif", GifClaiming(60000, 60000)},
        {"large.gif", GifClaiming(20000, 20000)},
        {"huge.pnm", PnmClaiming(60000, 60000)},
        {"large.pnm", PnmClaiming(20000, 20000)},
        {"absurd.pnm", PnmClaiming(4000000000ull, 4000000000ull)},
        {"huge.pcx", PcxClaiming(60000, 60000)},
        {"large.pcx", PcxClaiming(20000, 20000)},
        {"huge.xpm", XpmClaiming(60000, 60000)},
        {"large.xpm", XpmClaiming(20000, 20000)},
        {"huge.tif", TiffClaiming(60000, 60000)},
        {"large.tif", TiffClaiming(20000, 20000)},
        {"huge.jpg", JpegClaiming(jpeg, 60000, 60000)},
        {"large.jpg", JpegClaiming(jpeg, 20000, 20000)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.content.empty());
        const wxString path = Path(wxString::FromUTF8(c.name));
        ASSERT_TRUE(WriteTextFile(path, c.content));
        ForgetEntry();

        ASSERT_NO_FATAL_FAILURE(ExpectMissingPictureSilently(Render(path)));
        EXPECT_LT(PeakMegabytes(), 400);
    }
}

// Forty frames of 2048 by 2048 pixels: only the first is decoded, so the
// frames together cost no more than that one.
TEST_F(ImagePreview, DecodesOnlyTheFirstFrameOfAGif)
{
    const wxString path = Path(wxS("frames.gif"));
    ASSERT_TRUE(WriteTextFile(path, GifClaiming(2048, 2048, 40)));

    const Rendering rendering = Render(path);

    ASSERT_TRUE(rendering.result);
    EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(2048, 2048));
    EXPECT_EQ(ImageEntry()->GetImage().GetSize(), wxSize(196, 196));
    EXPECT_LT(PeakMegabytes(), 250);
}

// Samples over 8 bits are two bytes each, most significant first, and are
// scaled to 8 bits: the toolkit read each byte as a sample (a black or
// striped picture); taking the low byte alone would wrap.
TEST_F(ImagePreview, ScalesBinaryPnmSamplesOverEightBits)
{
    const auto sample = [](unsigned value) {
        return std::string{static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    const auto pixels = [](const std::string& pixel) {
        std::string all;
        for (int i = 0; i < 20 * 10; ++i)
            all += pixel;
        return all;
    };
    const struct
    {
        const char* header;
        std::string pixel;
        wxColour expected;
    } cases[] = {
        {"P5\n20 10\n65535\n", sample(0x4000), wxColour(64, 64, 64)},
        {"P6\n20 10\n65535\n", sample(0xFFFF) + sample(0x4000) + sample(0x0100), wxColour(255, 64, 1)},
        {"P6\n20 10\n256\n", sample(256) + sample(128) + sample(64), wxColour(255, 128, 64)},
        {"P7\nWIDTH 20\nHEIGHT 10\nDEPTH 3\nMAXVAL 4095\nTUPLTYPE RGB\nENDHDR\n",
         sample(4095) + sample(2048) + sample(16), wxColour(255, 128, 1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.header);
        const wxString path = Path(wxS("deep.pnm"));
        ASSERT_TRUE(WriteTextFile(path, c.header + pixels(c.pixel)));
        ForgetEntry();

        const Rendering rendering = Render(path);

        ASSERT_TRUE(rendering.result);
        EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(20, 10));
        EXPECT_EQ(ExpectedPreview(wxRect(90, 95, 20, 10), AllOf(c.expected)).Compare(rendering.picture), "");
    }
}

// Damaged files of every format, and things that are not files at all.
enum class Damage
{
    Empty,
    Header,  // cut inside the header
    Garbage, // the format's signature, then noise
    Text,    // a text file named like an image
};

struct DamageCase
{
    const char* extension;
    Damage damage;
};

std::ostream& operator<<(std::ostream& out, const DamageCase& c)
{
    static const char* const names[] = {"empty", "header", "garbage", "text"};
    return out << c.extension << " " << names[static_cast<int>(c.damage)];
}

std::vector<DamageCase> DamageCases()
{
    std::vector<DamageCase> cases;
    for (const char* extension :
         {"jpg", "jpeg", "gif", "bmp", "png", "pcx", "pnm", "xpm", "tif", "tiff", "webp", "avif", "heic", "jxl", "svg"})
        for (Damage damage : {Damage::Empty, Damage::Header, Damage::Garbage, Damage::Text})
            cases.push_back({extension, damage});
    return cases;
}

// Bytes that no decoder makes sense of, the same in every run.
std::string Noise(std::size_t count)
{
    std::string noise;
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < count; ++i)
    {
        state = state * 1103515245 + 12345;
        noise += static_cast<char>(state >> 24);
    }
    return noise;
}

class ImagePreviewDamage : public ImagePreview, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(ImagePreviewDamage, ShowsTheMissingPictureSilently)
{
    const DamageCase& c = GetParam();
    const wxString name = wxS("damaged.") + wxString::FromUTF8(c.extension);
    const std::string real = ReadTextFile(Save(Halves(60, 30), name));
    ASSERT_GT(real.size(), 40u);

    std::string content;
    switch (c.damage)
    {
    case Damage::Empty: break;
    case Damage::Header: content = real.substr(0, 12); break;
    case Damage::Garbage: content = real.substr(0, 4) + Noise(4000); break;
    case Damage::Text: content = "This is a text file, not a picture.\n"; break;
    }
    const wxString path = Path(name);
    ASSERT_TRUE(WriteTextFile(path, content));

    ExpectMissingPictureSilently(Render(path));
}

INSTANTIATE_TEST_SUITE_P(Files, ImagePreviewDamage, ::testing::ValuesIn(DamageCases()));

// Files that crash the toolkit's own decoders, or make one show memory of
// the process. Each case runs in a process of its own, so one that brings
// the process down fails alone.
class ImagePreviewDecoderBreaker : public ImagePreview, public ::testing::WithParamInterface<decoderbreakers::Recipe>
{
};

TEST_P(ImagePreviewDecoderBreaker, ShowsTheMissingPictureSilently)
{
    wxString path;
    ASSERT_NO_FATAL_FAILURE(decoderbreakers::MakeFile(GetParam(), dir, path));

    ExpectMissingPictureSilently(Render(path));
}

INSTANTIATE_TEST_SUITE_P(Files, ImagePreviewDecoderBreaker, ::testing::ValuesIn(decoderbreakers::kRecipes),
                         decoderbreakers::TestName);

// Files cut off a quarter, half and three quarters through. The readers
// refuse pixel data that ends early rather than show a picture filled out
// with grey or black, which a conversion would then write as if whole.
class ImagePreviewTruncated : public ImagePreview, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ImagePreviewTruncated, ShowsTheMissingPictureSilently)
{
    const wxString name = wxS("cut.") + wxString::FromUTF8(GetParam());
    wxImage image(120, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            image.SetRGB(x, y, x * 2, y * 3, (x * y) & 0xFF);
    if (name.EndsWith(".gif"))
        image = Halves(120, 80);
    const wxString path = Save(image, name);
    const std::string real = ReadTextFile(path);

    for (int quarters = 1; quarters <= 3; ++quarters)
    {
        SCOPED_TRACE(quarters);
        ASSERT_TRUE(WriteTextFile(path, real.substr(0, real.size() * quarters / 4)));
        ForgetEntry();

        ASSERT_NO_FATAL_FAILURE(ExpectMissingPictureSilently(Render(path)));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ImagePreviewTruncated,
                         ::testing::Values("jpg", "jpeg", "gif", "bmp", "png", "pcx", "pnm", "xpm", "tif", "tiff",
                                           "webp", "avif", "heic", "jxl", "svg"));

TEST_F(ImagePreview, ShowsTheMissingPictureForWhatIsNoRegularFile)
{
    const wxString folder = Path(wxS("folder.png"));
    ASSERT_TRUE(wxMkdir(folder));
    const wxString dangling = Path(wxS("dangling.png"));
    ASSERT_EQ(symlink("/nonexistent/target.png", dangling.fn_str()), 0);
    const wxString pipe = Path(wxS("pipe.png"));
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0600), 0);
    const wxString vanished = Save(Solid(50, 40, kRed), wxS("vanished.png"));
    ASSERT_TRUE(wxRemoveFile(vanished));

    for (const wxString& path : {folder, dangling, pipe, vanished})
    {
        SCOPED_TRACE(path.utf8_string());
        ForgetEntry();

        ASSERT_NO_FATAL_FAILURE(ExpectMissingPicture(Render(path)));
    }
}

TEST_F(ImagePreview, ReadsNamesWithSpacesAndLettersBeyondAscii)
{
    for (const char* name : {"holiday 1.png", "Ærø kirke.jpg", "снег.gif", "写真 2.tif", "ñandú.bmp"})
    {
        SCOPED_TRACE(name);
        ForgetEntry();
        const wxString path = Save(Halves(60, 30), wxString::FromUTF8(name));

        const Rendering rendering = Render(path);

        ASSERT_TRUE(rendering.result);
        EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(60, 30));
        EXPECT_EQ(ExpectedPreview(wxRect(70, 85, 60, 30), HalvesOf(60), 12).Compare(rendering.picture), "");
    }
}

// Header layouts the toolkit does not write itself but does read.
TEST_F(ImagePreview, ReadsOtherWritersHeaderLayouts)
{
    const int width = 6, height = 4;
    std::string rgb;
    for (int i = 0; i < width * height; ++i)
        rgb +=
            std::string{static_cast<char>(kRed.Red()), static_cast<char>(kRed.Green()), static_cast<char>(kRed.Blue())};
    std::string bgrRows;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
            bgrRows += std::string{static_cast<char>(kRed.Blue()), static_cast<char>(kRed.Green()),
                                   static_cast<char>(kRed.Red())};
        bgrRows += std::string(2, '\0'); // rows padded to four bytes
    }

    Bytes topDownBmp;
    topDownBmp.Raw("BM").Le32(54 + bgrRows.size()).Le32(0).Le32(54);
    topDownBmp.Le32(40).Le32(width).Le32(-height).Le16(1).Le16(24).Le32(0).Le32(bgrRows.size());
    topDownBmp.Le32(2835).Le32(2835).Le32(0).Le32(0).Raw(bgrRows);

    // Big-endian, sizes as 16-bit values.
    Bytes bigEndianTiff;
    const unsigned entries = 9, dataOffset = 8 + 2 + entries * 12 + 4 + 6;
    bigEndianTiff.Raw("MM").Be16(42).Be32(8).Be16(entries);
    bigEndianTiff.Be16(256).Be16(3).Be32(1).Be16(width).Be16(0);
    bigEndianTiff.Be16(257).Be16(3).Be32(1).Be16(height).Be16(0);
    bigEndianTiff.Be16(258).Be16(3).Be32(3).Be32(8 + 2 + entries * 12 + 4);
    bigEndianTiff.Be16(259).Be16(3).Be32(1).Be16(1).Be16(0);
    bigEndianTiff.Be16(262).Be16(3).Be32(1).Be16(2).Be16(0);
    bigEndianTiff.Be16(273).Be16(4).Be32(1).Be32(dataOffset);
    bigEndianTiff.Be16(277).Be16(3).Be32(1).Be16(3).Be16(0);
    bigEndianTiff.Be16(278).Be16(3).Be32(1).Be16(height).Be16(0);
    bigEndianTiff.Be16(279).Be16(4).Be32(1).Be32(rgb.size());
    bigEndianTiff.Be32(0).Be16(8).Be16(8).Be16(8).Raw(rgb);

    // Fill bytes and a large application segment before the frame header.
    const std::string jpeg = ReadTextFile(Save(Solid(width, height, kRed), wxS("plain.jpg")));
    Bytes app;
    app.U8(0xFF).U8(0xFF).U8(0xFF).U8(0xE1).Be16(60002).Fill(60000, 0xFF);
    const std::string paddedJpeg = jpeg.substr(0, 2) + app.Str() + jpeg.substr(2);

    // A comment extension after the global colour table.
    const std::string gif = ReadTextFile(Save(Solid(width, height, kRed), wxS("plain.gif")));
    ASSERT_GT(gif.size(), 13u);
    const unsigned flags = static_cast<unsigned char>(gif[10]);
    const std::size_t tableEnd = 13 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0);
    const std::string commentedGif =
        gif.substr(0, tableEnd) + "\x21\xFE\x05hello" + std::string(1, '\0') + gif.substr(tableEnd);

    const struct
    {
        const char* name;
        std::string content;
        int tolerance;
    } cases[] = {
        {"commented.pnm", "P6\n# written by hand\n6 4\n255\n" + rgb, 0},
        {"ascii.pnm",
         "P3\n6 4 255\n" +
             [&] {
                 std::string text;
                 for (int i = 0; i < width * height; ++i)
                     text += "200 30 40\n";
                 return text;
             }(),
         0},
        {"topdown.bmp", topDownBmp.Str(), 0},
        {"bigendian.tif", bigEndianTiff.Str(), 0},
        {"padded.jpg", paddedJpeg, 12},
        {"commented.gif", commentedGif, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ForgetEntry();
        const wxString path = Path(wxString::FromUTF8(c.name));
        ASSERT_TRUE(WriteTextFile(path, c.content));

        const Rendering rendering = Render(path);

        ASSERT_TRUE(rendering.result);
        EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(width, height));
        EXPECT_EQ(ExpectedPreview(wxRect(97, 98, width, height), AllOf(kRed), c.tolerance).Compare(rendering.picture),
                  "");
    }
}

// Pictures that hold their orientation in their EXIF data

// 400 by 200 as it is meant to be seen: white, with a red block in the top
// left corner. Fitted, it is drawn at (2, 51) at 196 by 98.
PictureRule RedCornerOf(int width, int height)
{
    return [width, height](int x, int y) -> std::optional<wxColour> {
        const int cornerWidth = width / 5, cornerHeight = height / 5;
        if (x < cornerWidth - 4 && y < cornerHeight - 4)
            return wxColour(*wxRED);
        if (x > cornerWidth + 4 || y > cornerHeight + 4)
            return wxColour(*wxWHITE);
        return std::nullopt;
    };
}

// The eight ways a camera or an editor stores a picture, each with its
// orientation tag; libvips copies the tag into WebP. The preview is upright
// and the entry holds the upright size.
TEST_F(ImagePreview, DrawsEveryOrientationUpright)
{
    const wxString upright = Path(wxS("upright.png"));
    ASSERT_TRUE(decoderbreakers::MagickConvert("-size 400x200 xc:white -fill red -draw 'rectangle 0,0 79,39'", "PNG24",
                                               upright));
    // How ImageMagick turns the upright picture into the stored one.
    const char* const storedFrom[] = {"",           "-flop",       "-rotate 180", "-flip",
                                      "-transpose", "-rotate 270", "-transverse", "-rotate 90"};
    for (int orientation = 1; orientation <= 8; ++orientation)
    {
        const wxString stored = Path(wxString::Format(wxS("stored%d.jpg"), orientation));
        ASSERT_TRUE(decoderbreakers::MagickConvert(
            decoderbreakers::Quoted(upright) + " " + storedFrom[orientation - 1] + " -quality 95", "JPEG", stored));
        const wxString jpeg = Path(wxString::Format(wxS("photo%d.jpg"), orientation));
        ASSERT_TRUE(WriteTextFile(jpeg, fixtures::WithExifOrientation(ReadTextFile(stored), orientation)));
        const wxString webp = Path(wxString::Format(wxS("photo%d.webp"), orientation));
        ASSERT_TRUE(decoderbreakers::VipsCopy(jpeg, webp, "[Q=95]"));
        for (const wxString& path : {jpeg, webp})
        {
            SCOPED_TRACE(path.utf8_string());
            ForgetEntry();

            const Rendering rendering = Render(path);

            ASSERT_TRUE(rendering.result);
            EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(400, 200));
            EXPECT_EQ(ExpectedPreview(wxRect(2, 51, 196, 98), RedCornerOf(196, 98), 40).Compare(rendering.picture), "");
        }
    }
}

// The first bytes of a file tell its type when its name tells none or the
// wrong one; a text file named like a picture is still no picture.
TEST_F(ImagePreview, TakesTheTypeFromTheContent)
{
    const struct
    {
        const char* madeAs;
        const char* name;
        int tolerance;
    } cases[] = {
        {"png", "png.pbm", 0},  {"jpg", "jpeg.png", 12}, {"jpg", "photo", 12},
        {"gif", "anim.txt", 0}, {"svg", "drawing", 0},   {"bmp", "scan.data", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ForgetEntry();
        const wxString path = Path(wxString::FromUTF8(c.name));
        ASSERT_TRUE(wxRenameFile(Save(Halves(60, 30), wxS("made.") + wxString::FromUTF8(c.madeAs)), path));
        EXPECT_TRUE(plugin.RecogniseFileType(nullptr, path));

        const Rendering rendering = Render(path);

        ASSERT_TRUE(rendering.result);
        EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(60, 30));
        EXPECT_EQ(ExpectedPreview(wxRect(70, 85, 60, 30), HalvesOf(60), c.tolerance).Compare(rendering.picture), "");
    }

    // Text: by its name a picture that cannot be read, or no picture at all.
    const wxString named = Path(wxS("notes.png"));
    ASSERT_TRUE(WriteTextFile(named, "Not a picture.\n"));
    ForgetEntry();
    ASSERT_NO_FATAL_FAILURE(ExpectMissingPictureSilently(Render(named)));
    const wxString unnamed = Path(wxS("notes"));
    ASSERT_TRUE(WriteTextFile(unnamed, "Not a picture.\n"));
    EXPECT_FALSE(plugin.RecogniseFileType(nullptr, unnamed));
    ForgetEntry();
    EXPECT_FALSE(Render(unnamed).result);
}

// A one-pixel black and white checkerboard averages to mid grey: a filter
// that drops pixels would show black and white stripes (moiré) instead.
TEST_F(ImagePreview, ReducesAFinePatternToEvenGrey)
{
    const wxString png = Path(wxS("board.png"));
    ASSERT_TRUE(decoderbreakers::MagickConvert("-size 400x400 pattern:gray50", "PNG24", png));
    const wxImage board(png, wxBITMAP_TYPE_PNG);
    ASSERT_EQ(PixelAt(board, 0, 0), *wxBLACK);
    ASSERT_EQ(PixelAt(board, 1, 0), *wxWHITE);
    const PictureRule grey = [](int, int) {
        return std::optional<wxColour>(wxColour(128, 128, 128));
    };
    for (const char* name :
         {"board.png", "board.bmp", "board.pnm", "board.pcx", "board.tif", "board.gif", "board.webp"})
    {
        SCOPED_TRACE(name);
        ForgetEntry();
        const wxString path =
            wxString::FromUTF8(name) == wxS("board.png") ? png : Save(board, wxString::FromUTF8(name));

        const Rendering rendering = Render(path);

        ASSERT_TRUE(rendering.result);
        EXPECT_EQ(ExpectedPreview(wxRect(2, 2, 196, 196), grey, 8).Compare(rendering.picture), "");
    }
}

// Without its helper, the program shows no SVG or JPEG XL file, and says
// nothing about it.
TEST_F(ImagePreview, ShowsTheMissingPictureWithoutTheDecodingHelper)
{
    const wxString svg = Save(Halves(60, 30), wxS("drawing.svg"));
    const wxString jxl = Save(Halves(60, 30), wxS("photo.jxl"));
    const wxString built = tvGetDecodeHelperPath();
    tvSetDecodeHelperPath(Path(wxS("no-such-helper")));
    for (const wxString& path : {svg, jxl})
    {
        SCOPED_TRACE(path.utf8_string());
        ForgetEntry();
        ExpectMissingPictureSilently(Render(path));
    }
    tvSetDecodeHelperPath(built);
}

// An SVG may point at other files and at the network. Neither is drawn,
// nor is the network asked: here a listening socket would see the call.
TEST_F(ImagePreview, DrawsNothingAnSvgRefersTo)
{
    const wxString red = Save(Solid(50, 50, kRed), wxS("red.png"));
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/red.png";

    const wxString path = Path(wxS("refers.svg"));
    ASSERT_TRUE(WriteTextFile(
        path, "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' "
              "height='100'><rect width='100' height='100' fill='white'/>"
              "<image width='50' height='50' xlink:href='file://" +
                  red.utf8_string() +
                  "'/>"
                  "<image x='50' width='50' height='50' xlink:href='red.png'/>"
                  "<image y='50' width='50' height='50' xlink:href='" +
                  url +
                  "'/>"
                  "<image x='50' y='50' width='50' height='50' href='" +
                  url + "'/></svg>"));

    const Rendering rendering = Render(path);

    ASSERT_TRUE(rendering.result);
    EXPECT_EQ(ImageEntry()->GetOriginalSize(), wxSize(100, 100));
    EXPECT_EQ(ExpectedPreview(wxRect(50, 50, 100, 100), AllOf(*wxWHITE)).Compare(rendering.picture), "");
    pollfd waiting{listener, POLLIN, 0};
    EXPECT_EQ(poll(&waiting, 1, 0), 0) << "something connected to " << url;
    close(listener);
}

// The 8-bit display path

TEST(ImagePreviewQuantize, ReducesToAPaletteOfAtMost236Colours)
{
    wxImage image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.SetRGB(x, y, x * 4, y * 4, (x + y) * 2);

    wxPalette* const palette = wxFileBrowserPluginImage::QuantizeImage(image);

    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(64, 64));
    std::set<unsigned long> colours;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const wxColour pixel = PixelAt(image, x, y);
            colours.insert(pixel.GetRGB());
            // Every pixel is one of the palette's colours.
            unsigned char r, g, b;
            const int index = palette->GetPixel(pixel.Red(), pixel.Green(), pixel.Blue());
            ASSERT_TRUE(palette->GetRGB(index, &r, &g, &b));
            ASSERT_EQ(wxColour(r, g, b), pixel) << x << "," << y;
        }
    EXPECT_LE(colours.size(), 236u);
    EXPECT_GT(colours.size(), 16u);
    // The image keeps the palette too, for the bitmap made from it.
    EXPECT_TRUE(image.HasPalette());
    EXPECT_EQ(image.GetPalette().GetColoursCount(), palette->GetColoursCount());
    delete palette;
}

// The quantiser rewrites the mask colour along with the rest, which would
// make transparent pixels opaque on 8-bit displays.
TEST(ImagePreviewQuantize, KeepsMaskedPixelsTransparent)
{
    wxImage image(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.SetRGB(x, y, x * 8, y * 8, 128);
    image.SetRGB(wxRect(0, 0, 16, 32), 1, 2, 3);
    image.SetMaskColour(1, 2, 3);

    delete wxFileBrowserPluginImage::QuantizeImage(image);

    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(image.IsTransparent(x, y), x < 16) << x << "," << y;
}

TEST(ImagePreviewQuantize, GivesNoPaletteForNoImage)
{
    wxImage none;
    EXPECT_EQ(wxFileBrowserPluginImage::QuantizeImage(none), nullptr);
}

// The dialog and palette callbacks

// A dialog that claims to be shown modally and remembers how it was ended,
// so no modal loop has to run.
class PretendModalDialog : public wxDialog
{
public:
    PretendModalDialog() : wxDialog(nullptr, wxID_ANY, wxS("browse")) {}

    bool IsModal() const override { return modal; }
    void EndModal(int code) override { endedWith = code; }

    bool modal = true;
    int endedWith = -1;
};

TEST(ImagePreviewDoubleClick, EndsTheModalDialogHostingTheBrowser)
{
    for (bool modal : {true, false})
    {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        auto* dialog = new PretendModalDialog;
        dialog->modal = modal;
        auto* browser = new wxFileBrowserWindow(dialog, wxID_ANY, wxDefaultPosition, wxSize(400, 300), wxSP_3DSASH,
                                                wxFILE_BROWSER_DEFAULT_STYLE, wxS("*"), 0);
        wxFileBrowserPluginImage plugin;

        EXPECT_TRUE(plugin.OnDLeftClickPreview(browser, wxS("/pictures/a.png"), wxPoint(5, 5)));

        EXPECT_EQ(dialog->endedWith, modal ? wxID_OK : -1);
        dialog->Destroy();
    }
}

TEST(ImagePreviewDoubleClick, LeavesABrowserOutsideADialogAlone)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("browse"));
    auto* browser = new wxFileBrowserWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 300), wxSP_3DSASH,
                                            wxFILE_BROWSER_DEFAULT_STYLE, wxS("*"), 0);
    wxFileBrowserPluginImage plugin;

    EXPECT_TRUE(plugin.OnDLeftClickPreview(browser, wxS("/pictures/a.png"), wxPoint(5, 5)));
    EXPECT_TRUE(plugin.OnDLeftClickPreview(nullptr, wxS("/pictures/a.png"), wxPoint(5, 5)));
    // Without an 8-bit display there is no palette to realise.
    EXPECT_EQ(plugin.GetPalette(), nullptr);
    EXPECT_TRUE(plugin.OnActivate(browser, wxS("/pictures/a.png")));
    frame->Destroy();
}

} // namespace
