/*
 * Word-wraps text into lines that fit a rectangle's width, measured with the device context's
 * current font, then draws them clipped to the rectangle and aligned by the flags. BreakIntoLines
 * fills lines greedily; apFormatText takes the line height from the extent of "X" and places the
 * block at the top, at the bottom or centred vertically.
 */
#include "app/textlayout.h"

#include <vector>

#include <wx/dc.h>

#include "uiutils/textwords.h"

namespace {

// Each word joins the current line after one space unless that makes it wider than width. A break
// flushes only a non-empty line, so two breaks in a row leave no blank line.
std::vector<wxString> BreakIntoLines(wxDC& dc, const std::vector<TextWord>& pieces, int width)
{
    std::vector<wxString> lines;
    wxString current;
    for (const TextWord& piece : pieces)
    {
        if (piece.lineBreak)
        {
            if (!current.empty())
                lines.push_back(current);
            current.clear();
            continue;
        }
        wxString candidate = current;
        if (!current.empty())
            candidate += wxS(' ');
        candidate += piece.word;
        wxCoord candidateWidth = 0, height = 0;
        dc.GetTextExtent(candidate, &candidateWidth, &height);
        if (candidateWidth > width)
        {
            if (!current.empty())
                lines.push_back(current);
            current = piece.word;
        }
        else
            current = candidate;
    }
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

// Halves and rounds toward minus infinity, where integer division truncates: 5 gives 2 and -5
// gives -3, so an overfull block that is centred vertically has its odd extra pixel above.
long long FloorHalf(long long value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

} // namespace

bool apFormatText(wxDC& dc, const wxString& text, const wxRect& rect, int flags)
{
    const std::vector<wxString> lines = BreakIntoLines(dc, SplitTextIntoWords(text, true), rect.width);

    dc.SetClippingRegion(rect);
    wxCoord unused = 0, lineHeight = 0;
    dc.GetTextExtent(wxS("X"), &unused, &lineHeight);

    long long top = rect.y;
    // This is negative when the lines are taller than the rectangle. The block then starts above
    // the top when bottom-aligned or centred, and clipping hides what overflows.
    const long long spare = rect.height - static_cast<long long>(lines.size()) * lineHeight;
    if (flags & 16)
        top += spare;
    else if (flags & 32)
        top += FloorHalf(spare);

    for (const wxString& line : lines)
    {
        wxCoord width = 0, height = 0;
        dc.GetTextExtent(line, &width, &height);
        int x = rect.x;
        if (flags & 2)
            x = rect.x + rect.width - width;
        else if (flags & 4)
            x = rect.x + (rect.width - width) / 2;
        dc.DrawText(line, x, static_cast<int>(top));
        top += lineHeight;
    }
    dc.DestroyClippingRegion();
    return true;
}
