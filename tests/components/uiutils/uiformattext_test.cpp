/*
 * Tests UIUtilities::FormatText, which wraps text to a rectangle's width, draws the lines clipped
 * to that rectangle with the alignment chosen by flag bits, and reports the height of all lines.
 * When its measure argument is true, it only reports the height. Each check draws through
 * FormatText on one Canvas and draws the expected lines by hand with DrawText on another, then
 * compares the two pixel by pixel. A fixed-pitch font lets the expected lines and widths be worked
 * out from sample strings. Parameterised suites cover wrapping, line breaks and alignment, and two
 * further tests check the clipping and measuring.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include "support/testenv.h"
#include "uiutils/uiutils.h"

namespace {

const int kCanvasWidth = 420;
const int kCanvasHeight = 320;

// A fixed-pitch font, so that a width measured on one string holds the
// same number of characters of any other.
wxFont TestFont()
{
    // 12 points in the teletype family. SetUp checks that the pitch really is fixed.
    return wxFont(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE));
}

// A white bitmap with the test font selected for black text.
class Canvas
{
public:
    // A 24-bit bitmap, so every pixel is read as plain RGB.
    Canvas() : m_bitmap(kCanvasWidth, kCanvasHeight, 24)
    {
        m_dc.SelectObject(m_bitmap);
        m_dc.SetFont(TestFont());
        // Clearing to white makes every non-white pixel, including grey anti-aliased edges, count
        // as ink.
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
        m_dc.SetTextForeground(*wxBLACK);
        // Transparent mode draws only the glyphs. An opaque text background would paint white
        // boxes that could hide overlaps between lines.
        m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }

    wxMemoryDC& DC() { return m_dc; }

    // The pixels drawn so far; the canvas cannot be drawn on afterwards.
    wxImage Finish()
    {
        // The bitmap is deselected before its pixels are read.
        m_dc.SelectObject(wxNullBitmap);
        return m_bitmap.ConvertToImage();
    }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

bool IsInk(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255;
}

// The smallest rectangle holding every non-white pixel (empty when none).
wxRect InkBox(const wxImage& image)
{
    wxRect box;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (IsInk(image, x, y))
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
    return box;
}

std::string Describe(const wxRect& rect)
{
    if (rect.IsEmpty())
        return "(nothing)";
    return "(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " + std::to_string(rect.width) + ", " +
           std::to_string(rect.height) + ")";
}

// Whether two renderings agree pixel for pixel, with where each has ink.
::testing::AssertionResult SamePixels(const wxImage& actual, const wxImage& expected)
{
    // Both images come from a Canvas, so they are the same size.
    int differing = 0;
    for (int y = 0; y < actual.GetHeight(); ++y)
        for (int x = 0; x < actual.GetWidth(); ++x)
            if (actual.GetRed(x, y) != expected.GetRed(x, y) || actual.GetGreen(x, y) != expected.GetGreen(x, y) ||
                actual.GetBlue(x, y) != expected.GetBlue(x, y))
                ++differing;
    if (differing == 0)
        return ::testing::AssertionSuccess();
    // The two ink boxes show whether the text was shifted, wrapped differently or missing.
    return ::testing::AssertionFailure() << differing << " pixels differ; ink drawn in " << Describe(InkBox(actual))
                                         << ", expected in " << Describe(InkBox(expected));
}

struct PlacedLine
{
    wxString text;
    int x;
    int y;
};

// What drawing these lines by hand, clipped to rect, looks like.
wxImage Reference(const std::vector<PlacedLine>& lines, const wxRect& rect)
{
    Canvas canvas;
    // The same clipping FormatText applies, so glyphs cut by the rectangle's edges match.
    canvas.DC().SetClippingRegion(rect);
    for (const PlacedLine& line : lines)
        canvas.DC().DrawText(line.text, line.x, line.y);
    canvas.DC().DestroyClippingRegion();
    return canvas.Finish();
}

class FormatTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(Width(wxS("iiii")), Width(wxS("MMMM"))) << "the test font must have a fixed pitch";
        // Every expected line position and height is a multiple of this, so FormatText must step
        // from one line to the next by the same text extent.
        m_lineHeight = m_measure.DC().GetTextExtent(wxS("X")).y;
        ASSERT_GT(m_lineHeight, 0);
    }

    int Width(const wxString& text) { return m_measure.DC().GetTextExtent(text).x; }

    // Lines expected at the rectangle's left edge, from its top down.
    std::vector<PlacedLine> TopLeft(const std::vector<wxString>& lines, const wxRect& rect) const
    {
        std::vector<PlacedLine> placed;
        for (size_t i = 0; i < lines.size(); ++i)
            placed.push_back({lines[i], rect.x, rect.y + static_cast<int>(i) * m_lineHeight});
        return placed;
    }

    // Draws text, checks the result and the reported height against the
    // expected lines and returns the pixels.
    wxImage Draw(const wxString& text, const wxRect& rect, int flags, size_t expectedLines)
    {
        Canvas canvas;
        // Starting at -1 means a call that never writes the height fails the check even when no
        // lines are expected.
        int height = -1;
        // The false argument means draw. Passing true only measures.
        EXPECT_TRUE(UIUtilities::FormatText(canvas.DC(), text, rect, flags, false, &height));
        EXPECT_EQ(height, static_cast<int>(expectedLines) * m_lineHeight) << "height of all lines";
        return canvas.Finish();
    }

    Canvas m_measure;
    int m_lineHeight = 0;
};

// --- Words and lines, drawn from the top left

struct WrapCase
{
    const char* name;
    wxString text;
    wxString widthOf; // the rectangle is as wide as this text
    int widthAdjust;
    std::vector<wxString> lines;
};

std::ostream& operator<<(std::ostream& out, const WrapCase& c)
{
    return out << c.name;
}

class FormatTextWrapTest : public FormatTextTest, public ::testing::WithParamInterface<WrapCase>
{
};

TEST_P(FormatTextWrapTest, DrawsExpectedLines)
{
    const WrapCase& c = GetParam();
    // The rect starts at (15, 25), and its width is that of widthOf plus widthAdjust, so a case
    // can sit exactly at a wrapping edge or one pixel short of it.
    const wxRect rect(15, 25, Width(c.widthOf) + c.widthAdjust, 260);

    const wxImage drawn = Draw(c.text, rect, 0, c.lines.size());
    EXPECT_TRUE(SamePixels(drawn, Reference(TopLeft(c.lines, rect), rect)));

    // Measuring lays out the same lines and leaves the canvas alone.
    Canvas measured;
    int height = -1;
    EXPECT_TRUE(UIUtilities::FormatText(measured.DC(), c.text, rect, 0, true, &height));
    EXPECT_EQ(height, static_cast<int>(c.lines.size()) * m_lineHeight);
    // The canvas stays white after measuring.
    EXPECT_EQ(Describe(InkBox(measured.Finish())), "(nothing)");
}

// 36 characters, used to test words far wider than a line.
const wxString kLongWord = wxS("abcdefghijklmnopqrstuvwxyz0123456789");

// Joins text times times. Nine copies of kLongWord make a single 324-character word.
wxString Repeated(const wxString& text, int times)
{
    wxString out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// CR LF is one break, while a lone CR also swallows the character after it. %n breaks a line, but
// other % sequences and %% are kept as they are. Breaks never produce empty lines. A word too wide
// for any line is split between characters and first fills the current line: with the width of
// "abcd", "xy abcdefghij" gives "xy a", "bcde", "fghi", "j". With no width, each character gets a
// line of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextWrapTest,
    ::testing::Values(
        WrapCase{"one line", wxS("one two"), wxS("one two three"), 0, {wxS("one two")}},
        WrapCase{"wraps before the word that overflows",
                 wxS("aaa bbb ccc"),
                 wxS("aaa bbb"),
                 0,
                 {wxS("aaa bbb"), wxS("ccc")}},
        WrapCase{"exactly as wide fits", wxS("aaa bbb ccc"), wxS("aaa bbb ccc"), 0, {wxS("aaa bbb ccc")}},
        WrapCase{"one pixel narrower wraps", wxS("aaa bbb ccc"), wxS("aaa bbb ccc"), -1, {wxS("aaa bbb"), wxS("ccc")}},
        WrapCase{"line feed", wxS("one\ntwo"), wxS("one two three"), 0, {wxS("one"), wxS("two")}},
        WrapCase{"CR LF is one break", wxS("one\r\ntwo"), wxS("one two three"), 0, {wxS("one"), wxS("two")}},
        WrapCase{"CR LF between blanks", wxS("one \r\n two"), wxS("one two three"), 0, {wxS("one"), wxS("two")}},
        WrapCase{
            "lone CR takes the next character", wxS("one\rXtwo"), wxS("one two three"), 0, {wxS("one"), wxS("two")}},
        WrapCase{"percent n", wxS("one%ntwo"), wxS("one two three"), 0, {wxS("one"), wxS("two")}},
        WrapCase{"percent kept", wxS("100% sure %d"), wxS("one two three"), 0, {wxS("100% sure %d")}},
        WrapCase{"percent at the end", wxS("cut by 50%"), wxS("one two three"), 0, {wxS("cut by 50%")}},
        WrapCase{"double percent", wxS("a%%nb"), wxS("one two three"), 0, {wxS("a%%nb")}},
        WrapCase{"breaks give no empty lines",
                 wxS("\n\none\n\n\r\n%ntwo\n\n"),
                 wxS("one two three"),
                 0,
                 {wxS("one"), wxS("two")}},
        WrapCase{"only breaks", wxS("\n\r\n%n\n"), wxS("one"), 0, {}}, WrapCase{"empty", wxString(), wxS("one"), 0, {}},
        WrapCase{"only blanks", wxS("    "), wxS("one"), 0, {}},
        // Empty words between blanks are dropped, so runs of blanks become one.
        WrapCase{"blanks collapse", wxS("  one    two  "), wxS("one two three"), 0, {wxS("one two")}},
        WrapCase{"collapsed blanks fit", wxS("aaa      bbb"), wxS("aaa bbb"), 0, {wxS("aaa bbb")}},
        WrapCase{"word that fits alone starts a line", wxS("ab cdef"), wxS("abcd"), 0, {wxS("ab"), wxS("cdef")}},
        WrapCase{"wide word broken between characters",
                 wxS("abcdefghij"),
                 wxS("abcd"),
                 0,
                 {wxS("abcd"), wxS("efgh"), wxS("ij")}},
        WrapCase{"wide word continues the current line",
                 wxS("xy abcdefghij"),
                 wxS("abcd"),
                 0,
                 {wxS("xy a"), wxS("bcde"), wxS("fghi"), wxS("j")}},
        WrapCase{"words after a broken word",
                 wxS("abcdefghij k lm"),
                 wxS("abcd"),
                 0,
                 {wxS("abcd"), wxS("efgh"), wxS("ij k"), wxS("lm")}},
        WrapCase{"broken word after a line break",
                 wxS("top\nabcdefghij"),
                 wxS("abcd"),
                 0,
                 {wxS("top"), wxS("abcd"), wxS("efgh"), wxS("ij")}},
        // Far beyond the 199 characters a word could hold in older code.
        WrapCase{"very long word", Repeated(kLongWord, 9), kLongWord, 0, std::vector<wxString>(9, kLongWord)},
        // Every line takes at least one character, however narrow.
        WrapCase{"narrower than a character", wxS("abc"), wxS("a"), -2, {wxS("a"), wxS("b"), wxS("c")}},
        WrapCase{"no width at all", wxS("ab c"), wxS(""), 0, {wxS("a"), wxS("b"), wxS("c")}}));

// --- Alignment

enum Horizontal
{
    // Where the test expects each line to go, worked out independently of the flag bits passed.
    kLeft,
    kRight,
    kCentre
};

enum Vertical
{
    kTop,
    kBottom,
    kMiddle
};

struct AlignCase
{
    const char* name;
    wxString text;
    wxString widthOf;
    int widthAdjust;
    // The rect's height is lineCount lines plus heightAdjust pixels.
    int lineCount; // the rectangle's height in lines
    int heightAdjust;
    int flags;
    std::vector<wxString> lines;
    Horizontal horizontal;
    Vertical vertical;
};

std::ostream& operator<<(std::ostream& out, const AlignCase& c)
{
    return out << c.name;
}

class FormatTextAlignTest : public FormatTextTest, public ::testing::WithParamInterface<AlignCase>
{
};

TEST_P(FormatTextAlignTest, PlacesLines)
{
    const AlignCase& c = GetParam();
    // The rect starts at (40, 30).
    const wxRect rect(40, 30, Width(c.widthOf) + c.widthAdjust, c.lineCount * m_lineHeight + c.heightAdjust);
    const int total = static_cast<int>(c.lines.size()) * m_lineHeight;

    int top = rect.y;
    if (c.vertical == kBottom)
        top = rect.y + rect.height - total;
    else if (c.vertical == kMiddle)
        top = rect.y + (rect.height - total) / 2;

    std::vector<PlacedLine> expected;
    for (const wxString& line : c.lines)
    {
        int x = rect.x;
        if (c.horizontal == kRight)
            x = rect.x + rect.width - Width(line);
        else if (c.horizontal == kCentre)
            x = rect.x + (rect.width - Width(line)) / 2;
        expected.push_back({line, x, top});
        top += m_lineHeight;
    }

    const wxImage drawn = Draw(c.text, rect, c.flags, c.lines.size());
    EXPECT_TRUE(SamePixels(drawn, Reference(expected, rect)));
}

// The cases use 2 for right, 4 for centre, 16 for bottom and 32 for middle. Right wins over centre
// and bottom wins over middle. A widthAdjust of 9 keeps "one two" on one line while "three" wraps.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextAlignTest,
    ::testing::Values(
        AlignCase{
            "right", wxS("one two three"), wxS("one two three"), 30, 4, 0, 2, {wxS("one two three")}, kRight, kTop},
        AlignCase{"right per line",
                  wxS("one two three"),
                  wxS("one two"),
                  9,
                  4,
                  0,
                  2,
                  {wxS("one two"), wxS("three")},
                  kRight,
                  kTop},
        AlignCase{"centred per line",
                  wxS("one two three"),
                  wxS("one two"),
                  9,
                  4,
                  0,
                  4,
                  {wxS("one two"), wxS("three")},
                  kCentre,
                  kTop},
        AlignCase{"bottom",
                  wxS("one two three"),
                  wxS("one two"),
                  0,
                  5,
                  3,
                  16,
                  {wxS("one two"), wxS("three")},
                  kLeft,
                  kBottom},
        AlignCase{"middle",
                  wxS("one two three"),
                  wxS("one two"),
                  0,
                  5,
                  3,
                  32,
                  {wxS("one two"), wxS("three")},
                  kLeft,
                  kMiddle},
        AlignCase{"right bottom",
                  wxS("one two three"),
                  wxS("one two"),
                  7,
                  5,
                  0,
                  2 | 16,
                  {wxS("one two"), wxS("three")},
                  kRight,
                  kBottom},
        AlignCase{"centred middle",
                  wxS("one two three"),
                  wxS("one two"),
                  7,
                  5,
                  1,
                  4 | 32,
                  {wxS("one two"), wxS("three")},
                  kCentre,
                  kMiddle},
        AlignCase{
            "right wins over centred", wxS("ab cdef"), wxS("abcdefgh"), 0, 2, 0, 2 | 4, {wxS("ab cdef")}, kRight, kTop},
        AlignCase{"bottom wins over middle", wxS("ab"), wxS("abcdefgh"), 0, 4, 0, 16 | 32, {wxS("ab")}, kLeft, kBottom},
        // Blanks at the end are empty words and take no room.
        AlignCase{"trailing blanks ignored", wxS("end     "), wxS("abcdefgh"), 0, 2, 0, 2, {wxS("end")}, kRight, kTop},
        // A character wider than the rectangle stays at its left edge.
        AlignCase{
            "right never left of the rectangle", wxS("WW"), wxS("W"), -4, 3, 0, 2, {wxS("W"), wxS("W")}, kLeft, kTop},
        AlignCase{
            "centred never left of the rectangle", wxS("WW"), wxS("W"), -4, 3, 0, 4, {wxS("W"), wxS("W")}, kLeft, kTop},
        // More lines than fit: the first line stays at the top ...
        AlignCase{"middle never above the rectangle",
                  wxS("aa bb cc dd ee"),
                  wxS("aa"),
                  0,
                  2,
                  5,
                  32,
                  {wxS("aa"), wxS("bb"), wxS("cc"), wxS("dd"), wxS("ee")},
                  kLeft,
                  kTop},
        // ... except with bottom alignment, which shows the last lines.
        AlignCase{"bottom may start above the rectangle",
                  wxS("aa bb cc dd ee"),
                  wxS("aa"),
                  0,
                  2,
                  5,
                  16,
                  {wxS("aa"), wxS("bb"), wxS("cc"), wxS("dd"), wxS("ee")},
                  kLeft,
                  kBottom}));

// --- Clipping and measuring

TEST_F(FormatTextTest, ClipsToRectangleAndRemovesClippingAfterwards)
{
    Canvas canvas;
    // The rect is at (100, 80), four characters wide plus 3 pixels and two lines high plus 4.
    const wxRect rect(100, 80, Width(wxS("abcd")) + 3, m_lineHeight * 2 + 4);
    // Seven lines in a rectangle two lines high, bottom-aligned: they run
    // out above it.
    int height = 0;
    // 26 letters at four to a line make 7 lines. With bottom alignment the first five lie above
    // the rect, where clipping must hide them.
    ASSERT_TRUE(UIUtilities::FormatText(canvas.DC(), wxS("abcdefghijklmnopqrstuvwxyz"), rect, 16, false, &height));
    EXPECT_EQ(height, 7 * m_lineHeight);
    // Drawing elsewhere afterwards is no longer clipped.
    const wxRect elsewhere(5, 5, 60, 60);
    // If FormatText left its clipping in place, this Z outside the rect would not be drawn.
    canvas.DC().DrawText(wxS("Z"), elsewhere.GetTopLeft());
    const wxImage image = canvas.Finish();

    int inside = 0;
    int afterwards = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            if (!IsInk(image, x, y))
                continue;
            // Ink may lie only inside the rect or in the box where the Z was drawn afterwards.
            if (rect.Contains(x, y))
                ++inside;
            else if (elsewhere.Contains(x, y))
                ++afterwards;
            else
                ADD_FAILURE() << "ink outside the rectangle at " << x << ", " << y;
        }
    EXPECT_GT(inside, 0);
    EXPECT_GT(afterwards, 0) << "clipping still in force after the call";
}

TEST_F(FormatTextTest, MeasuringAWideWordDrawsNothing)
{
    Canvas canvas;
    // The rect is five characters wide and one line high.
    const wxRect rect(10, 10, Width(wxS("abcde")), m_lineHeight);
    int height = -1;
    // Measuring reports the height of every line, not just the rect's: 36 characters at five to a
    // line make 7 full lines plus one more, so 8.
    EXPECT_TRUE(UIUtilities::FormatText(canvas.DC(), kLongWord, rect, 2 | 32, true, &height));
    EXPECT_EQ(height, 8 * m_lineHeight) << "36 characters, five to a line";
    // Without a place for the height the call still works.
    EXPECT_TRUE(UIUtilities::FormatText(canvas.DC(), kLongWord, rect, 0, true));
    wxRect clip;
    // With no clipping region set, the box covers the whole canvas, so no clipping was left
    // behind.
    canvas.DC().GetClippingBox(clip);
    EXPECT_EQ(clip, wxRect(0, 0, kCanvasWidth, kCanvasHeight)) << "no clipping left behind";
    EXPECT_EQ(Describe(InkBox(canvas.Finish())), "(nothing)");
}

} // namespace
