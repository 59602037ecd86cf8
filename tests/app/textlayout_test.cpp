// Word-wrapped text drawn in a rectangle.
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "app/textlayout.h"

namespace {

const wxColour kInk(0, 0, 0);

// A white canvas with black text in a fixed font.
class Canvas
{
public:
    Canvas(int width, int height) : m_bitmap(width, height, 24)
    {
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
        m_dc.SetFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS)));
        m_dc.SetTextForeground(kInk);
        m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }

    wxMemoryDC& DC() { return m_dc; }

    wxSize Extent(const wxString& text) { return m_dc.GetTextExtent(text); }
    int LineHeight() { return Extent(wxS("X")).y; }

    wxImage Image()
    {
        m_dc.SelectObject(wxNullBitmap);
        return m_bitmap.ConvertToImage();
    }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

bool SameImage(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// The smallest rectangle holding every pixel that is not white; empty when
// there is none.
wxRect InkBounds(const wxImage& image)
{
    wxRect bounds;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255)
                bounds = bounds.IsEmpty() ? wxRect(x, y, 1, 1) : bounds.Union(wxRect(x, y, 1, 1));
    return bounds;
}

const wxSize kCanvas(420, 200);

wxImage Formatted(const wxString& text, const wxRect& rect, int flags)
{
    Canvas canvas(kCanvas.x, kCanvas.y);
    EXPECT_TRUE(apFormatText(canvas.DC(), text, rect, flags));
    return canvas.Image();
}

// lines drawn one below the other from the top-left of rect, clipped to it.
wxImage Lines(const std::vector<wxString>& lines, const wxRect& rect, const wxSize& canvasSize = kCanvas)
{
    Canvas canvas(canvasSize.x, canvasSize.y);
    canvas.DC().SetClippingRegion(rect);
    int y = rect.y;
    for (const wxString& line : lines)
    {
        canvas.DC().DrawText(line, rect.x, y);
        y += canvas.LineHeight();
    }
    return canvas.Image();
}

TEST(FormatText, CutsTheTextIntoLines)
{
    Canvas measure(10, 10);
    const int pair = measure.Extent(wxS("aaaa aaaa")).x;
    const int wide = 400;
    struct Case
    {
        const char* label;
        wxString text;
        int width;
        std::vector<wxString> lines;
    };
    const Case cases[] = {
        {"a line as wide as the rectangle fits", wxS("aaaa aaaa aaaa"), pair, {wxS("aaaa aaaa"), wxS("aaaa")}},
        {"wraps before the word that overflows",
         wxS("aaaa aaaa aaaa"),
         pair - 1,
         {wxS("aaaa"), wxS("aaaa"), wxS("aaaa")}},
        {"a word too wide on its own gets its own line",
         wxS("a aaaaaaaaaaaaaaaaaaaa b"),
         measure.Extent(wxS("a b")).x,
         {wxS("a"), wxS("aaaaaaaaaaaaaaaaaaaa"), wxS("b")}},
        {"%n breaks the line", wxS("one%ntwo"), wide, {wxS("one"), wxS("two")}},
        {"a final percent sign is drawn", wxS("done 100%"), wide, {wxS("done 100%")}},
        {"a percent sign keeps the character after it", wxS("a%%nb %x"), wide, {wxS("a%%nb %x")}},
        {"two line feeds give no empty line", wxS("one\n\ntwo\n"), wide, {wxS("one"), wxS("two")}},
        {"CR LF is one break", wxS("one\r\ntwo"), wide, {wxS("one"), wxS("two")}},
        {"a carriage return swallows the next character", wxS("one\rXtwo"), wide, {wxS("one"), wxS("two")}},
        {"an empty word between blanks keeps its blank", wxS("a  b"), wide, {wxS("a  b")}},
        {"breaks alone draw nothing", wxS("%n\n\r\n%n"), wide, {}},
        {"empty text draws nothing", wxString(), wide, {}},
    };
    for (const Case& c : cases)
    {
        const wxRect rect(10, 10, c.width, 170);
        const wxImage expected = Lines(c.lines, rect);
        EXPECT_EQ(InkBounds(expected).IsEmpty(), c.lines.empty()) << c.label;
        EXPECT_TRUE(SameImage(Formatted(c.text, rect, 0), expected)) << c.label;
    }
}

TEST(FormatText, KeepsWordsLongerThan199CharactersWhole)
{
    const wxString longWord(wxS('x'), 300);
    Canvas measure(10, 10);
    const int width = measure.Extent(longWord).x;
    const wxSize canvasSize(width + 20, 80);
    const wxRect rect(10, 10, width, 60);

    Canvas canvas(canvasSize.x, canvasSize.y);
    EXPECT_TRUE(apFormatText(canvas.DC(), longWord + wxS(" b"), rect, 0));
    const wxImage expected = Lines({longWord, wxS("b")}, rect, canvasSize);
    EXPECT_TRUE(SameImage(canvas.Image(), expected));
    // The word's ink spans the rectangle: nothing of it was dropped.
    EXPECT_GE(InkBounds(expected).GetRight(), rect.GetRight() - measure.Extent(wxS("x")).x);
}

TEST(FormatText, AlignsLinesInTheRectangle)
{
    Canvas measure(10, 10);
    const int lineHeight = measure.LineHeight();
    const std::vector<wxString> lines = {wxS("short"), wxS("a little longer line")};
    const wxString text = wxS("short%na little longer line");
    const wxRect rect(20, 15, 301, 4 * lineHeight + 7);

    struct Case
    {
        int flags;
        enum
        {
            kLeft,
            kRight,
            kCentre
        } horizontal;
        enum
        {
            kTop,
            kBottom,
            kMiddle
        } vertical;
    };
    const Case cases[] = {
        {0, Case::kLeft, Case::kTop},          {2, Case::kRight, Case::kTop},
        {4, Case::kCentre, Case::kTop},        {2 | 4, Case::kRight, Case::kTop},
        {16, Case::kLeft, Case::kBottom},      {32, Case::kLeft, Case::kMiddle},
        {16 | 32, Case::kLeft, Case::kBottom}, {4 | 32, Case::kCentre, Case::kMiddle},
        {2 | 16, Case::kRight, Case::kBottom},
    };
    for (const Case& c : cases)
    {
        Canvas canvas(kCanvas.x, kCanvas.y);
        canvas.DC().SetClippingRegion(rect);
        const int spare = rect.height - 2 * lineHeight;
        int y = rect.y + (c.vertical == Case::kBottom ? spare : c.vertical == Case::kMiddle ? spare / 2 : 0);
        for (const wxString& line : lines)
        {
            const int width = canvas.Extent(line).x;
            const int x = c.horizontal == Case::kRight    ? rect.GetRight() + 1 - width
                          : c.horizontal == Case::kCentre ? rect.x + (rect.width - width) / 2
                                                          : rect.x;
            canvas.DC().DrawText(line, x, y);
            y += lineHeight;
        }
        const wxImage expected = canvas.Image();
        ASSERT_FALSE(InkBounds(expected).IsEmpty());
        EXPECT_TRUE(SameImage(Formatted(text, rect, c.flags), expected)) << "flags " << c.flags;
    }
}

TEST(FormatText, ClipsToTheRectangleAndRoundsOverflowUpward)
{
    Canvas measure(10, 10);
    const int lineHeight = measure.LineHeight();
    // Three lines in a rectangle three pixels too short: centring moves
    // them up by two pixels (half of -3, rounded down), not one.
    const wxRect rect(30, 40, 200, 3 * lineHeight - 3);
    const wxRect shifted(rect.x, rect.y - 2, rect.width, rect.height + 2);

    Canvas canvas(kCanvas.x, kCanvas.y);
    canvas.DC().SetClippingRegion(rect);
    canvas.DC().DrawText(wxS("one"), rect.x, shifted.y);
    canvas.DC().DrawText(wxS("two"), rect.x, shifted.y + lineHeight);
    canvas.DC().DrawText(wxS("three"), rect.x, shifted.y + 2 * lineHeight);
    const wxImage expected = canvas.Image();

    const wxImage actual = Formatted(wxS("one%ntwo%nthree"), rect, 32);
    EXPECT_TRUE(SameImage(actual, expected));
    EXPECT_TRUE(rect.Contains(InkBounds(actual)));

    // Bottom alignment with too many lines pushes the first line above the
    // top, where it is clipped away.
    const wxImage bottom = Formatted(wxS("one%ntwo%nthree%nfour"), rect, 16);
    EXPECT_TRUE(rect.Contains(InkBounds(bottom)));
    EXPECT_FALSE(InkBounds(bottom).IsEmpty());
}

TEST(FormatText, RemovesTheClippingAfterwards)
{
    Canvas canvas(kCanvas.x, kCanvas.y);
    apFormatText(canvas.DC(), wxS("text"), wxRect(10, 10, 50, 30), 0);
    canvas.DC().DrawText(wxS("outside"), 200, 100);
    EXPECT_GE(InkBounds(canvas.Image()).GetRight(), 200);
}

} // namespace
