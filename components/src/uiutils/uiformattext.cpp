// Word-wrapped text in a rectangle.
#include <algorithm>
#include <string>
#include <vector>

#include <wx/dc.h>

#include "uiutils/textwords.h"
#include "uiutils/uiutils.h"

namespace {

// Greedy line filler: words join the current line with one blank while the DC's measured extent
// stays within the width, and only non-empty lines are kept.
class LineBreaker
{
public:
    LineBreaker(wxDC& dc, int width) : m_dc(dc), m_width(width) {}

    void AddWord(const wxString& word)
    {
        // Tries the word on the current line first, then alone on a new line, and splits it into
        // characters only when even that is too wide.
        const wxString candidate = m_current.empty() ? word : m_current + wxS(' ') + word;
        if (Fits(candidate))
            m_current = candidate;
        else if (Fits(word))
        {
            FinishLine();
            m_current = word;
        }
        else
            AddCharacters(word);
    }

    void FinishLine()
    {
        if (!m_current.empty())
            m_lines.push_back(m_current);
        m_current.clear();
    }

    std::vector<wxString> TakeLines()
    {
        FinishLine();
        return std::move(m_lines);
    }

private:
    bool Fits(const wxString& text) const { return m_dc.GetTextExtent(text).x <= m_width; }

    // A word too wide for any line fills lines character by character; a
    // line always takes at least one character, however narrow rect is.
    void AddCharacters(const wxString& word)
    {
        bool first = true;
        for (const wxUniChar c : word)
        {
            // A split word's first character still needs the separating blank when the line
            // already holds text; later characters are appended directly.
            const wxString candidate = m_current.empty() ? wxString(c)
                                       : first           ? m_current + wxS(' ') + c
                                                         : m_current + c;
            if (m_current.empty() || Fits(candidate))
                m_current = candidate;
            else
            {
                FinishLine();
                m_current = c;
            }
            first = false;
        }
    }

    wxDC& m_dc;
    const int m_width;
    wxString m_current;
    std::vector<wxString> m_lines;
};

long long FloorHalf(long long value)
{
    // Rounds toward negative infinity, unlike plain division: 5 gives 2, -5 gives -3.
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

} // namespace

bool UIUtilities::FormatText(wxDC& dc, const wxString& text, const wxRect& rect, int flags, bool measureOnly,
                             int* height)
{
    // A CR LF pair is one line break, and a lone carriage return still takes
    // the character after it.
    wxString unixText = text;
    unixText.Replace(wxS("\r\n"), wxS("\n"));
    LineBreaker breaker(dc, rect.width);
    for (const TextWord& piece : SplitTextIntoWords(unixText, false))
    {
        if (piece.lineBreak)
            breaker.FinishLine();
        else
            breaker.AddWord(piece.word);
    }
    const std::vector<wxString> lines = breaker.TakeLines();

    // Every line advances by the height of "X" in the DC's font, so three lines at 15 pixels give
    // a total of 45.
    const int lineHeight = dc.GetTextExtent(wxS("X")).y;
    const long long total = static_cast<long long>(lines.size()) * lineHeight;
    if (height)
        *height = static_cast<int>(total);
    if (measureOnly)
        return true;

    long long top = rect.y;
    const long long spare = rect.height - total;
    // Flag 16 aligns the block to the bottom of rect, moving it above rect.y when taller, and 32
    // centres it without going above rect.y: with height 100 and 45 of text, bottom starts 55 down
    // and centre 27 down.
    if (flags & 16)
        top += spare;
    else if (flags & 32)
        top += std::max(0LL, FloorHalf(spare));

    dc.SetClippingRegion(rect);
    for (const wxString& line : lines)
    {
        const int width = dc.GetTextExtent(line).x;
        int x = rect.x;
        // Flag 2 right-aligns and 4 centres each line, neither starting left of rect.x; drawing is
        // clipped to rect.
        if (flags & 2)
            x = std::max(rect.x, rect.x + rect.width - width);
        else if (flags & 4)
            x = rect.x + std::max(0, (rect.width - width) / 2);
        dc.DrawText(line, x, static_cast<int>(top));
        top += lineHeight;
    }
    dc.DestroyClippingRegion();
    return true;
}
