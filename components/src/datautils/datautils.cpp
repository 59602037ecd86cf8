/*
 * Text, number, colour, font and rectangle helpers for DataUtilities, mostly stateless, plus two
 * tables that are built on first use: the accent map, filled from tvAccentTable by RemoveAccents,
 * and the Roman numeral tables, filled by ConvertNumberToRomanNumeral and emptied by passing it
 * -1. The helpers in the anonymous namespace carry the shared parsing and hex work. ParseLong
 * feeds StringToLong, StringToFont and the decimal reader, while HexPair and HexByte feed the
 * colour and hex conversions. FontToString writes the same six comma-separated fields that
 * StringToFont reads back, and StringToFont replaces any field the toolkit would reject with a
 * default. The shared tables are not locked.
 */
#include "datautils/datautils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>

#include <wx/filefn.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include "datautils/accenttable.h"

// Maps a one-character string to its ASCII replacement; empty until InitializeRemoveAccents runs.
wxStringToStringHashMap DataUtilities::sm_accentNormalizerHashMap;
// Values and numerals in matching order, largest first, so that the greedy loop in
// ConvertNumberToRomanNumeral works.
wxArrayInt DataUtilities::sm_romanValues;
wxArrayString DataUtilities::sm_romanNumerals;

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// The value of one hexadecimal digit in either case, or -1 for any other character.
int HexDigitValue(wxUniChar ch)
{
    const wxUint32 c = ch.GetValue();
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    return -1;
}

// The byte written by the two digits at start, or -1 when there are not two
// hexadecimal digits there. The toolkit's own conversion asserts instead.
int HexPair(const wxString& text, size_t start)
{
    // Checked first so that text[start + 1] is never read past the end.
    if (text.length() < start + 2)
        return -1;
    const int high = HexDigitValue(text[start]);
    const int low = HexDigitValue(text[start + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Two upper-case hex digits for the low 8 bits of value; for example, 171 gives "AB" and 0x1FF
// gives "FF".
wxString HexByte(unsigned value)
{
    wxString result;
    result << kHexDigits[(value >> 4) & 0xF] << kHexDigits[value & 0xF];
    return result;
}

bool IsAsciiAlnum(wxUniChar ch)
{
    const wxUint32 c = ch.GetValue();
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// With lineEndsOnly only CR and LF count; otherwise tab, space and the no-break space (160) count
// as well.
bool IsWhitespace(wxUniChar ch, bool lineEndsOnly)
{
    const wxUint32 c = ch.GetValue();
    if (c == '\n' || c == '\r')
        return true;
    return !lineEndsOnly && (c == '\t' || c == ' ' || c == 160);
}

size_t LeadingWhitespace(const wxString& text, bool lineEndsOnly)
{
    size_t count = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end() && IsWhitespace(*it, lineEndsOnly); ++it)
        ++count;
    return count;
}

size_t TrailingWhitespace(const wxString& text, bool lineEndsOnly)
{
    size_t count = 0;
    for (wxString::const_reverse_iterator it = text.rbegin(); it != text.rend() && IsWhitespace(*it, lineEndsOnly);
         ++it)
        ++count;
    return count;
}

// strtol on the text: leading whitespace, a sign, decimal digits, saturating
// at the long range. *negative tells whether a minus sign was read.
long ParseLong(const wxString& text, bool* negative = nullptr)
{
    wxString::const_iterator it = text.begin();
    // Skips the same whitespace as isspace in the C locale: space and the control characters tab
    // through CR.
    while (it != text.end() && (*it == ' ' || (*it >= '\t' && *it <= '\r')))
        ++it;
    bool minus = false;
    if (it != text.end() && (*it == '-' || *it == '+'))
    {
        minus = *it == '-';
        ++it;
    }
    if (negative)
        *negative = minus;

    // Accumulated as a negative number, which reaches LONG_MIN.
    long value = 0;
    for (; it != text.end() && *it >= '0' && *it <= '9'; ++it)
    {
        const long digit = static_cast<long>((*it).GetValue() - '0');
        // This is the test for value * 10 - digit < LONG_MIN, rearranged so that it cannot
        // overflow itself. On overflow the sign read so far chooses the saturated end.
        if (value < (LONG_MIN + digit) / 10)
            return minus ? LONG_MIN : LONG_MAX;
        value = value * 10 - digit;
    }
    if (minus)
        return value;
    // Only "-" can reach LONG_MIN, so a positive text of that magnitude, such as
    // 9223372036854775808 with 64-bit long, saturates to LONG_MAX.
    return value == LONG_MIN ? LONG_MAX : -value;
}

int ClampToInt(long value)
{
    // Saturates at the int range; for example, 3000000000 gives INT_MAX rather than a wrapped
    // value.
    return static_cast<int>(std::min<long>(std::max<long>(value, INT_MIN), INT_MAX));
}

bool IsKnownFontFamily(int family)
{
    return family >= wxFONTFAMILY_DEFAULT && family <= wxFONTFAMILY_TELETYPE;
}

bool IsKnownFontStyle(int style)
{
    return style == wxFONTSTYLE_NORMAL || style == wxFONTSTYLE_ITALIC || style == wxFONTSTYLE_SLANT;
}

bool IsKnownFontWeight(int weight)
{
    // Only multiples of 100 from 100 to 1000 pass, so the legacy values 90 to 92 must be converted
    // before this test.
    return weight >= 100 && weight <= 1000 && weight % 100 == 0;
}

// The toolkit asserts when it converts characters that are no Unicode scalar
// values to UTF-8, and control characters (NUL above all) would cut a face
// name short or make it unreadable.
wxString UsableFaceName(const wxString& face)
{
    // Unusable characters are dropped rather than replaced, so "Ar\x01ial" becomes "Arial".
    wxString result;
    for (wxString::const_iterator it = face.begin(); it != face.end(); ++it)
    {
        const wxUint32 code = (*it).GetValue();
        if (code >= 0x20 && code != 0x7F && (code < 0xD800 || code > 0xDFFF) && code <= 0x10FFFF)
            result << *it;
    }
    return result;
}

// A code point that occurs in neither text, to stand in for NUL, which ends
// the toolkit's wildcard match early.
wxUniChar UnusedCharacter(const wxString& text1, const wxString& text2)
{
    // Starts in the Private Use Area and counts up. The loop ends because two finite texts cannot
    // use every code point.
    for (wxUint32 candidate = 0xE000;; ++candidate)
    {
        if (text1.find(wxUniChar(candidate)) == wxString::npos && text2.find(wxUniChar(candidate)) == wxString::npos)
            return wxUniChar(candidate);
    }
}

wxString FormatOrEmpty(const wxDateTime& dateTime, const wxString& format,
                       const wxDateTime::TimeZone& zone = wxDateTime::Local)
{
    // An invalid date gives an empty string instead of being formatted.
    return dateTime.IsValid() ? dateTime.Format(format, zone) : wxString();
}

} // namespace

// --- Colours, fonts and rectangles

wxString DataUtilities::ColourToHexString(const wxColour& colour)
{
    // An invalid colour gives an empty string, so the HTML colour getters would then return just
    // "#".
    if (!colour.IsOk())
        return wxString();
    return HexByte(colour.Red()) + HexByte(colour.Green()) + HexByte(colour.Blue());
}

wxColour DataUtilities::HexStringToColour(const wxString& hex)
{
    // A missing or malformed pair becomes 255 on its own. So "FF00" gives (255, 0, 255), and an
    // empty string gives opaque white.
    unsigned char components[3];
    for (size_t i = 0; i < 3; ++i)
    {
        const int value = HexPair(hex, 2 * i);
        components[i] = static_cast<unsigned char>(value < 0 ? 255 : value);
    }
    return wxColour(components[0], components[1], components[2], wxALPHA_OPAQUE);
}

int DataUtilities::HexToDec(const wxString& hex)
{
    // One or two digits make a byte, three or four make a 16-bit value, and any other length, or
    // any non-hex digit, gives 0. For example, "abc" is padded to "0abc" and gives 10 * 256 + 188
    // = 2748.
    switch (hex.length())
    {
    case 1:
    case 2:
    {
        const int value = HexPair(hex.length() == 1 ? wxS("0") + hex : hex, 0);
        return std::max(value, 0);
    }
    case 3:
    case 4:
    {
        const wxString digits = hex.length() == 3 ? wxS("0") + hex : hex;
        const int high = HexPair(digits, 0);
        const int low = HexPair(digits, 2);
        return high < 0 || low < 0 ? 0 : high * 256 + low;
    }
    default: return 0;
    }
}

// buf must hold at least three chars. Only the low 8 bits are written, so 300 gives "2C".
void DataUtilities::DecToHex(int dec, char* buf)
{
    buf[0] = kHexDigits[(dec >> 4) & 0xF];
    buf[1] = kHexDigits[dec & 0xF];
    buf[2] = '\0';
}

wxString DataUtilities::DecToHex4(int value)
{
    // Only the low 16 bits count; 0x1ABCD gives "ABCD".
    return HexByte((value >> 8) & 0xFF) + HexByte(value & 0xFF);
}

wxString DataUtilities::FontToString(const wxFont& font)
{
    if (!font.IsOk())
        return wxString();
    // Weight is written as the toolkit's current value, and StringToFont reads it back through
    // ConvertBoldToCurrentValue, so both forms round-trip.
    return wxString::Format(wxS("%d,%d,%d,%d,%d,%s"), font.GetPointSize(), static_cast<int>(font.GetFamily()),
                            static_cast<int>(font.GetStyle()), static_cast<int>(font.GetWeight()),
                            font.GetUnderlined() ? 1 : 0, font.GetFaceName());
}

wxFont DataUtilities::StringToFont(const wxString& text)
{
    int pointSize = 12;
    int family = wxFONTFAMILY_SWISS;
    int style = wxFONTSTYLE_NORMAL;
    int weight = wxFONTWEIGHT_NORMAL;
    bool underlined = false;
    wxString faceName;

    wxStringTokenizer tokens(text, wxS(","));
    // Fields are read in order and stop at the sixth; any field that is missing keeps the default
    // set above.
    for (int index = 1; index <= 6 && tokens.HasMoreTokens(); ++index)
    {
        const wxString token = tokens.GetNextToken();
        switch (index)
        {
        case 1: pointSize = ClampToInt(ParseLong(token)); break;
        case 2: family = ClampToInt(ParseLong(token)); break;
        case 3: style = ClampToInt(ParseLong(token)); break;
        // Old stored weights 90, 91 and 92 are mapped to 400, 300 and 700 before validation. Any
        // other number passes through unchanged.
        case 4: weight = ConvertBoldToCurrentValue(ClampToInt(ParseLong(token))); break;
        case 5: underlined = ParseLong(token) != 0; break;
        case 6: faceName = UsableFaceName(token); break;
        }
    }

    // Any size of 8 or less, including 0 and negatives, becomes 9.
    if (pointSize <= 8)
        pointSize = 9;
    // The toolkit asserts on sizes it cannot scale and on unknown weights,
    // and the enums cannot hold arbitrary numbers.
    if (pointSize > MaxFontPointSize)
        pointSize = 12;
    if (!IsKnownFontFamily(family))
        family = wxFONTFAMILY_DEFAULT;
    if (!IsKnownFontStyle(style))
        style = wxFONTSTYLE_NORMAL;
    if (!IsKnownFontWeight(weight))
        weight = wxFONTWEIGHT_NORMAL;

    return wxFont(pointSize, static_cast<wxFontFamily>(family), static_cast<wxFontStyle>(style),
                  static_cast<wxFontWeight>(weight), underlined, faceName, wxFONTENCODING_DEFAULT);
}

// Reverses ConvertBoldToStandardValue for its three results; every other weight is returned as it
// is.
int DataUtilities::ConvertBoldToCurrentValue(int weight)
{
    switch (weight)
    {
    case 90: return 400;
    case 91: return 300;
    case 92: return 700;
    default: return weight;
    }
}

// Reduces a weight to one of three legacy values. 700 and everything from 401 to 999 give 92, 400
// and 301 to 399 give 90, and 100 to 300 give 91. For example, 200 gives 91, which converts back
// to 300. Weights outside 100 to 999 stay unchanged.
int DataUtilities::ConvertBoldToStandardValue(int weight)
{
    if (weight == 700)
        return 92;
    if (weight == 400)
        return 90;
    if (weight >= 100 && weight <= 300)
        return 91;
    if (weight >= 301 && weight <= 399)
        return 90;
    if (weight >= 401 && weight <= 999)
        return 92;
    return weight;
}

// Both edges are inclusive, so for rect (0, 0, 10, 10) the point (10, 10) counts as inside.
bool DataUtilities::PtInRect(const wxRect& rect, const wxPoint& point)
{
    // In 64 bits: x + width may exceed the int range.
    const long long x = point.x;
    const long long y = point.y;
    return x >= rect.x && x <= static_cast<long long>(rect.x) + rect.width && y >= rect.y &&
           y <= static_cast<long long>(rect.y) + rect.height;
}

// All four corners of inner must lie within outer by PtInRect's inclusive edges.
bool DataUtilities::WhollyContains(const wxRect& outer, const wxRect& inner)
{
    const long long right = static_cast<long long>(inner.x) + inner.width;
    const long long bottom = static_cast<long long>(inner.y) + inner.height;
    // Corners beyond the int range cannot lie inside any wxRect.
    if (right > INT_MAX || right < INT_MIN || bottom > INT_MAX || bottom < INT_MIN)
        return false;
    const int r = static_cast<int>(right);
    const int b = static_cast<int>(bottom);
    return PtInRect(outer, wxPoint(inner.x, inner.y)) && PtInRect(outer, wxPoint(r, inner.y)) &&
           PtInRect(outer, wxPoint(inner.x, b)) && PtInRect(outer, wxPoint(r, b));
}

// For (0, 0, 10, 10) and (5, 5, 10, 10) the result is (0, 0, 15, 15). Only the size can exceed the
// int range, so only width and height are clamped.
wxRect DataUtilities::CombineRectangles(const wxRect& rect1, const wxRect& rect2)
{
    // In 64 bits, limited to what a wxRect can hold.
    const long long left = std::min(rect1.x, rect2.x);
    const long long top = std::min(rect1.y, rect2.y);
    const long long right =
        std::max(static_cast<long long>(rect1.x) + rect1.width, static_cast<long long>(rect2.x) + rect2.width);
    const long long bottom =
        std::max(static_cast<long long>(rect1.y) + rect1.height, static_cast<long long>(rect2.y) + rect2.height);
    const auto clamp = [](long long value) {
        return static_cast<int>(std::min<long long>(value, INT_MAX));
    };
    return wxRect(static_cast<int>(left), static_cast<int>(top), clamp(right - left), clamp(bottom - top));
}

// Keeps the aspect ratio. For 400x200 into 100x100 the ratios are 0.25 and 0.5, so the result is
// 100x50. A size that already fits is returned unscaled, never enlarged.
wxSize DataUtilities::ScaleSizeToFit(const wxSize& size, const wxSize& maxSize)
{
    if (size.x <= maxSize.x && size.y <= maxSize.y)
        return size;

    // The smaller of the two ratios makes both sides fit; scaling only by the
    // longer side would let the other overflow a box of another shape.
    const double maxWidth = std::max(maxSize.x, 0);
    // A negative maximum counts as 0, giving a zero-sized result instead of a negative one.
    const double maxHeight = std::max(maxSize.y, 0);
    double scale = 1.0;
    if (size.x > maxWidth)
        scale = maxWidth / size.x;
    if (size.y > maxHeight)
        scale = std::min(scale, maxHeight / size.y);
    return wxSize(static_cast<int>(size.x * scale), static_cast<int>(size.y * scale));
}

wxString DataUtilities::GetHtmlSystemBackgroundColour()
{
    // Gives "#RRGGBB" in upper-case hex from the platform's window background colour.
    return wxS("#") + ColourToHexString(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}

wxString DataUtilities::GetHtmlSystemTextColour()
{
    return wxS("#") + ColourToHexString(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
}

wxString DataUtilities::GetHtmlSystemBodyColours()
{
    // Yields attributes for an HTML body tag, for example bgcolor="#FFFFFF" text="#000000".
    return wxString::Format(wxS("bgcolor=\"%s\" text=\"%s\""), GetHtmlSystemBackgroundColour(),
                            GetHtmlSystemTextColour());
}

// --- Whitespace, matching and searching

wxString DataUtilities::StripWhitespace(const wxString& text, int mode, bool lineEndsOnly)
{
    // Bit 1 of mode strips leading whitespace and bit 2 strips trailing, so mode 3 strips both and
    // 0 returns text unchanged.
    wxString result = text;
    if (mode & 2)
        result.erase(result.length() - TrailingWhitespace(result, lineEndsOnly));
    if (mode & 1)
        result.erase(0, LeadingWhitespace(result, lineEndsOnly));
    return result;
}

wxString DataUtilities::GetAndStripWhitespace(wxString& text, int mode)
{
    // Both ends are removed from text itself. The result holds the trailing part first, then the
    // leading part: "  ab\n" with mode 3 leaves "ab" and returns "\n  ".
    wxString trailing;
    wxString leading;
    if (mode & 2)
    {
        const size_t count = TrailingWhitespace(text, false);
        trailing = text.Right(count);
        text.erase(text.length() - count);
    }
    if (mode & 1)
    {
        const size_t count = LeadingWhitespace(text, false);
        leading = text.Left(count);
        text.erase(0, count);
    }
    return trailing + leading;
}

wxString DataUtilities::NormaliseWhitespace(const wxString& text)
{
    // Each tab, CR, LF, code 29 and no-break space becomes one space, with no collapsing, so the
    // length is unchanged and "a\r\nb" gives "a  b".
    wxString result;
    result.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUint32 c = (*it).GetValue();
        const bool blank = c == '\t' || c == '\n' || c == '\r' || c == 29 || c == 160;
        result << (blank ? wxUniChar(' ') : *it);
    }
    return result;
}

void DataUtilities::RemoveBadCharacters(wxString& text)
{
    // Removes every character with code 29, the same code NormaliseWhitespace turns into a space.
    text.Replace(wxString(wxUniChar(29)), wxString());
}

bool DataUtilities::MatchString(const wxString& text, const wxString& word, bool wholeWord, int* pos)
{
    // pos is -1 unless a match is found; then it holds the character index of that match.
    if (pos)
        *pos = -1;
    for (size_t from = 0;;)
    {
        const size_t at = text.find(word, from);
        if (at == wxString::npos)
            return false;
        // Boundaries are judged in the whole text, so an occurrence right
        // after a rejected one is not taken for a word start.
        const size_t end = at + word.length();
        const bool startsWord = at == 0 || !wxIsalnum(text[at - 1]);
        const bool endsWord = end >= text.length() || !wxIsalnum(text[end]);
        if (!wholeWord || (startsWord && endsWord))
        {
            if (pos)
                *pos = static_cast<int>(at);
            return true;
        }
        // Steps one character past the rejected start so overlapping occurrences are tried. For
        // "cat" in "concat cat" the match at 3 follows 'n' and is rejected, and the one at 7 is
        // taken.
        from = at + 1;
    }
}

bool DataUtilities::MatchString(const wxString& text, const wxString& word, bool wholeWord, bool caseSensitive,
                                int* pos)
{
    if (caseSensitive)
        return MatchString(text, word, wholeWord, pos);
    // Both sides are lower-cased, so pos indexes the lower-cased text.
    return MatchString(text.Lower(), word.Lower(), wholeWord, pos);
}

bool DataUtilities::MatchesWild(const wxString& mask, const wxString& text)
{
    // The toolkit says an empty text matches only an empty mask.
    if (text.empty())
        return mask.find_first_not_of(wxS('*')) == wxString::npos;

    const bool hasNul = mask.find(wxUniChar(0)) != wxString::npos || text.find(wxUniChar(0)) != wxString::npos;
    // Needed only when either string contains a NUL; then every NUL in both strings becomes the
    // same unused character, so the two still match each other.
    const wxUniChar nulStandIn = hasNul ? UnusedCharacter(mask, text) : wxUniChar(0);

    // The toolkit reads a backslash as quoting the next character: keep
    // "\*" and "\?" and quote every other backslash so that it stands for
    // itself.
    wxString pattern;
    for (size_t i = 0; i < mask.length(); ++i)
    {
        const wxUniChar ch = mask[i];
        if (ch == '\\')
        {
            const bool quotesWildcard = i + 1 < mask.length() && (mask[i + 1] == '*' || mask[i + 1] == '?');
            if (quotesWildcard)
            {
                pattern << ch << mask[i + 1];
                ++i;
            }
            else
                pattern << wxS("\\\\");
        }
        else
            pattern << (ch == 0 ? nulStandIn : ch);
    }

    wxString subject = text;
    if (hasNul)
        subject.Replace(wxString(wxUniChar(0)), wxString(nulStandIn));
    // The false argument stops a leading dot in the text from needing an explicit dot in the mask.
    return wxMatchWild(pattern, subject, false);
}

int DataUtilities::FindFrom(const wxString& text, const wxString& pattern, int start)
{
    // A negative start counts as 0. A start past the end finds nothing and gives -1.
    const size_t at = text.find(pattern, static_cast<size_t>(std::max(start, 0)));
    return at == wxString::npos ? -1 : static_cast<int>(at);
}

int DataUtilities::Freq(const wxString& text, wxUniChar ch)
{
    return static_cast<int>(std::count(text.begin(), text.end(), ch));
}

bool DataUtilities::IsAllDigits(const wxString& text)
{
    // An empty text passes both IsAllDigits and IsAllAlpha, since all_of over nothing is true.
    return std::all_of(text.begin(), text.end(), [](wxUniChar c) { return wxIsdigit(c) != 0; });
}

bool DataUtilities::IsAllAlpha(const wxString& text)
{
    return std::all_of(text.begin(), text.end(), [](wxUniChar c) { return wxIsalpha(c) != 0; });
}

void DataUtilities::TrimLeadingZeroes(wxString& text)
{
    const size_t first = text.find_first_not_of(wxS('0'));
    // A text of only zeroes becomes empty: "000" gives "" and "0012" gives "12".
    text.erase(0, first == wxString::npos ? text.length() : first);
}

wxString DataUtilities::MakeTitleCase(const wxString& text)
{
    wxString result;
    result.reserve(text.length());
    wxUniChar previous = ' ';
    bool first = true;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar ch = *it;
        if (wxIsalpha(ch))
        {
            // A letter starts a word at the beginning or after a space, hyphen or slash; every
            // other letter is lower-cased. So "o'NEIL-smith" gives "O'neil-Smith" and "1ST" gives
            // "1st".
            const bool startsWord = first || previous == ' ' || previous == '-' || previous == '/';
            result << wxUniChar(startsWord ? wxToupper(ch) : wxTolower(ch));
        }
        else
            result << ch;
        previous = ch;
        first = false;
    }
    return result;
}

wxString DataUtilities::BeforeFirstIfPresent(const wxString& text, wxUniChar ch)
{
    // The toolkit's BeforeFirst already returns the whole text when ch is absent.
    return text.BeforeFirst(ch);
}

wxString DataUtilities::BeforeLastIfPresent(const wxString& text, wxUniChar ch)
{
    // Checked here because BeforeLast would return an empty string when ch is absent.
    return text.Find(ch, true) == wxNOT_FOUND ? text : text.BeforeLast(ch);
}

wxString DataUtilities::AfterFirstIfPresent(const wxString& text, wxUniChar ch)
{
    return text.Find(ch) == wxNOT_FOUND ? text : text.AfterFirst(ch);
}

wxString DataUtilities::AfterLastIfPresent(const wxString& text, wxUniChar ch)
{
    // The toolkit's AfterLast already returns the whole text when ch is absent.
    return text.AfterLast(ch);
}

wxString DataUtilities::RemoveUnwantedCharactersForSorting(const wxString& text)
{
    // Commas, semicolons, straight quotes, guillemets and curly quotes.
    static const wxUint32 unwanted[] = {',', ';', '\'', '"', 0x00BB, 0x00AB, 0x2018, 0x2019, 0x201C, 0x201D};
    wxString result;
    result.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        if (std::find(std::begin(unwanted), std::end(unwanted), (*it).GetValue()) == std::end(unwanted))
            result << *it;
    }
    return result;
}

void DataUtilities::InitializeRemoveAccents()
{
    // Cleared first, so a second call rebuilds the map rather than adding to it.
    sm_accentNormalizerHashMap.clear();
    for (const tvAccentTableEntry& entry : tvAccentTable)
        sm_accentNormalizerHashMap[wxString(wxUniChar(static_cast<wxUint32>(entry.codePoint)))] =
            wxString::FromAscii(entry.replacement);
}

wxString DataUtilities::RemoveAccents(const wxString& text, bool singleOnly)
{
    // Built lazily on the first call.
    if (sm_accentNormalizerHashMap.empty())
        InitializeRemoveAccents();

    wxString result;
    result.reserve(text.length());
    bool changed = false;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        // ASCII is never in the table.
        if ((*it).IsAscii())
        {
            result << *it;
            continue;
        }
        const wxStringToStringHashMap::const_iterator found = sm_accentNormalizerHashMap.find(wxString(*it));
        // With singleOnly, an entry whose replacement has more than one letter is skipped and the
        // accented character is kept.
        if (found != sm_accentNormalizerHashMap.end() && (!singleOnly || found->second.length() == 1))
        {
            result << found->second;
            changed = true;
        }
        else
            result << *it;
    }
    // When nothing was replaced, text is returned rather than the copy.
    return changed ? result : text;
}

// --- Arrays and lines

wxString DataUtilities::ArrayToString(const wxArrayString& array, const wxString& separator)
{
    wxString result;
    // The separator goes only between items: {"a", "b"} with ", " gives "a, b", and an empty array
    // gives "".
    for (size_t i = 0; i < array.size(); ++i)
    {
        if (i > 0)
            result << separator;
        result << array[i];
    }
    return result;
}

wxArrayString DataUtilities::StringToArray(const wxString& text, const wxString& separators)
{
    wxArrayString result;
    wxStringTokenizer tokens(text, separators);
    while (tokens.HasMoreTokens())
    {
        wxString token = tokens.GetNextToken();
        // Each token is trimmed of spaces on both sides before it is stored.
        result.Add(token.Trim(true).Trim(false));
    }
    return result;
}

wxArrayString DataUtilities::SplitString(const wxString& text, const wxString& separator)
{
    wxArrayString result;
    // Splits on the whole separator string and keeps empty pieces, so "a,,b" gives "a", "", "b".
    // An empty text gives one empty item.
    if (separator.empty())
    {
        result.Add(text);
        return result;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != wxString::npos; at = text.find(separator, start))
    {
        result.Add(text.substr(start, at - start));
        start = at + separator.length();
    }
    result.Add(text.substr(start));
    return result;
}

wxArrayString DataUtilities::StringToLines(const wxString& text)
{
    wxArrayString lines;
    size_t start = 0;
    // Splits on LF only, so a CR before it stays on the line. "a\n\nb\n" gives "a", "", "b": a
    // final LF adds no empty line, and an empty text gives no lines.
    while (start < text.length())
    {
        const size_t end = text.find(wxS('\n'), start);
        if (end == wxString::npos)
        {
            lines.Add(text.substr(start));
            break;
        }
        lines.Add(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

int DataUtilities::ArrayElementsInString(const wxString& text, const wxArrayString& array, bool ignoreCase)
{
    const wxString haystack = ignoreCase ? text.Lower() : text;
    for (size_t i = 0; i < array.size(); ++i)
    {
        // An empty element matches any text, because find of an empty string always succeeds.
        if (haystack.find(ignoreCase ? array[i].Lower() : array[i]) != wxString::npos)
            return static_cast<int>(i);
    }
    return -1;
}

void DataUtilities::MergeArrays(wxArrayString& to, const wxArrayString& from)
{
    for (const wxString& item : from)
    {
        // Case-sensitive. An item already added is found again, so duplicates within from are
        // added only once; duplicates already in to are left alone.
        if (to.Index(item, true) == wxNOT_FOUND)
            to.Add(item);
    }
}

wxArrayString DataUtilities::RemoveDuplicates(const wxArrayString& array)
{
    wxArrayString result;
    // Keeps the first occurrence of each string, in the original order; the comparison is
    // case-sensitive.
    std::set<wxString> seen;
    for (const wxString& item : array)
    {
        if (seen.insert(item).second)
            result.Add(item);
    }
    return result;
}

void DataUtilities::AppendArray(wxArrayString& to, const wxArrayString& from)
{
    // A copy first: from may be to itself.
    const wxArrayString items = from;
    for (const wxString& item : items)
        to.Add(item);
}

wxArrayString DataUtilities::ReverseArray(const wxArrayString& array)
{
    wxArrayString result;
    result.reserve(array.size());
    // Counts down from size to 1 so that the unsigned index never wraps below 0.
    for (size_t i = array.size(); i > 0; --i)
        result.Add(array[i - 1]);
    return result;
}

int DataUtilities::FindCaseInsensitive(const wxArrayString& array, const wxString& text)
{
    for (size_t i = 0; i < array.size(); ++i)
    {
        if (array[i].IsSameAs(text, false))
            return static_cast<int>(i);
    }
    return -1;
}

bool DataUtilities::Eq(const wxArrayInt& array1, const wxArrayInt& array2)
{
    // Sizes are compared first because std::equal reads as many elements from array2 as array1
    // holds.
    return array1.size() == array2.size() && std::equal(array1.begin(), array1.end(), array2.begin());
}

wxArrayString DataUtilities::IntegerArrayToStringArray(const wxArrayInt& array)
{
    wxArrayString result;
    for (int value : array)
        result.Add(wxString::Format(wxS("%d"), value));
    return result;
}

wxArrayInt DataUtilities::StringArrayToIntegerArray(const wxArrayString& array)
{
    wxArrayInt result;
    for (const wxString& text : array)
        result.Add(ClampToInt(StringToLong(text)));
    return result;
}

// --- Text escaping

void DataUtilities::ConvertTextToHTML(wxString& text)
{
    // The ampersand goes first so that the entities added by the next two lines are not escaped
    // again. Quotes are not touched.
    text.Replace(wxS("&"), wxS("&amp;"));
    text.Replace(wxS("<"), wxS("&lt;"));
    text.Replace(wxS(">"), wxS("&gt;"));
}

wxString DataUtilities::EscapeText(const wxString& text)
{
    wxString result;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUint32 c = (*it).GetValue();
        // ASCII letters and digits stay. Other Latin-1 characters become "%" plus two hex digits,
        // so a space gives "%20". BMP characters become "%E2" plus four digits, so U+20AC gives
        // "%E220AC".
        if (IsAsciiAlnum(*it))
            result << *it;
        else if (c < 256)
            result << wxS('%') << HexByte(c);
        else if (c <= 0xFFFF)
            result << wxS("%E2") << HexByte(c >> 8) << HexByte(c & 0xFF);
        else
        {
            // As a UTF-16 build would see it: two units. A value beyond
            // Unicode has none and is written as U+FFFD.
            if (c > 0x10FFFF)
            {
                result << wxS("%E2FFFD");
                continue;
            }
            const wxUint32 offset = c - 0x10000;
            // U+1F600 has offset 0xF600 and gives the units D83D and DE00, written as
            // "%E2D83D%E2DE00".
            for (const wxUint32 unit : {0xD800 + (offset >> 10), 0xDC00 + (offset & 0x3FF)})
                result << wxS("%E2") << HexByte(unit >> 8) << HexByte(unit & 0xFF);
        }
    }
    return result;
}

wxString DataUtilities::EscapeText2(const wxString& text)
{
    // "%" first, so that the escapes added later stay as they are.
    static const char* const replacements[][2] = {
        {"%", "%25"}, {"#", "%23"}, {":", "%3A"}, {"&", "%26"}, {"!", "%21"}, {"$", "%24"},  {"'", "%27"},
        {"(", "%28"}, {")", "%29"}, {"*", "%2A"}, {"+", "%2B"}, {",", "%2C"}, {"/", "%2F"},  {";", "%3B"},
        {"=", "%3D"}, {"?", "%3F"}, {"@", "%40"}, {"[", "%5B"}, {"]", "%5D"}, {"\"", "%22"},
    };
    // Only the listed characters change; spaces and letters stay, so "a%b#" becomes "a%25b%23".
    wxString result = text;
    for (const auto& pair : replacements)
        result.Replace(pair[0], pair[1]);
    return result;
}

// --- Numbers, identifiers and dates

wxString DataUtilities::ConvertNumberToLetter(int number)
{
    // 1 gives "a" and 26 gives "z"; anything else gives an empty string.
    if (number < 1 || number > 26)
        return wxString();
    return wxString(wxUniChar('a' + number - 1));
}

wxString DataUtilities::ConvertNumberToRomanNumeral(int number)
{
    // -1 is a reset: it frees the tables and returns an empty string, and the next call builds
    // them again.
    if (number == -1)
    {
        sm_romanValues.clear();
        sm_romanNumerals.clear();
        return wxString();
    }
    if (sm_romanValues.empty())
    {
        static const int values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
        static const char* const numerals[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
        for (size_t i = 0; i < WXSIZEOF(values); ++i)
        {
            sm_romanValues.Add(values[i]);
            sm_romanNumerals.Add(numerals[i]);
        }
    }

    wxString result;
    for (size_t i = 0; i < sm_romanValues.size(); ++i)
    {
        // Greedy subtraction from the largest value: 1994 gives M, CM, XC, IV, that is "MCMXCIV".
        // 4000 gives "MMMM".
        while (number >= sm_romanValues[i])
        {
            result << sm_romanNumerals[i];
            number -= sm_romanValues[i];
        }
    }
    // 0 and negative numbers other than -1 leave the result empty and give "0".
    return result.empty() ? wxString(wxS("0")) : result;
}

double DataUtilities::LocaleIndependentStringToDouble(const wxString& text)
{
    wxString number = text;
    // A comma counts as a decimal mark, so "3,25" reads as 3.25.
    number.Replace(wxS(","), wxS("."));

    const size_t firstDot = number.find(wxS('.'));
    bool negative = false;
    // The sign is returned separately because "-0.5" has integer part 0, where the sign would
    // otherwise be lost.
    const double integerPart = static_cast<double>(ParseLong(number.substr(0, firstDot), &negative));
    if (firstDot == wxString::npos)
        return integerPart;

    double fraction = 0.0;
    double scale = 0.1;
    // The fraction is taken after the last dot and stops at the first non-digit, so "1.234.5"
    // gives 1 + 0.5 = 1.5.
    for (size_t i = number.rfind(wxS('.')) + 1; i < number.length() && number[i] >= '0' && number[i] <= '9'; ++i)
    {
        fraction += static_cast<int>(number[i].GetValue() - '0') * scale;
        scale /= 10;
    }
    // "-3.5" is -3 - 0.5, not -3 + 0.5.
    return negative ? integerPart - fraction : integerPart + fraction;
}

wxString DataUtilities::NormalizeDecimal(const wxString& text)
{
    wxString result = text;
    // Every comma becomes a dot, not only the first.
    result.Replace(wxS(","), wxS("."));
    return result;
}

double DataUtilities::Round(double value, int places)
{
    // Past 700 steps any non-zero double has overflowed; this also bounds
    // the loops.
    if (places > 700)
        return value;
    // Scaling by repeated multiplication by 10. For 2.345 with 2 places, 234.5 is rounded to 235
    // and divided back to about 2.35.
    double scaled = value;
    for (int i = 0; i < places; ++i)
        scaled *= 10;
    // When scaling overflows to infinity, the value is returned unrounded.
    if (!std::isfinite(scaled))
        return value;
    // Halves round toward positive infinity, so -2.5 with 0 places gives -2. Places of 0 or less
    // round to a whole number.
    scaled = std::floor(scaled + 0.5);
    for (int i = 0; i < places; ++i)
        scaled /= 10;
    return scaled;
}

bool DataUtilities::ApproxEq(int a, int b, int tolerance)
{
    // The difference is taken in 64 bits so that INT_MAX minus INT_MIN does not overflow. A
    // negative tolerance never matches.
    return std::llabs(static_cast<long long>(a) - b) <= tolerance;
}

bool DataUtilities::StringToBool(const wxString& text)
{
    const wxString lower = text.Lower();
    // Case-insensitive, with no trimming, so " true" is false, as is any other text.
    return lower == wxS("true") || lower == wxS("yes") || lower == wxS("1");
}

long DataUtilities::StringToLong(const wxString& text)
{
    return ParseLong(text);
}

wxString DataUtilities::GenerateUUID()
{
    // std::rand is not seeded here, so the sequence depends on whatever seed the program has set.
    unsigned groups[8];
    for (unsigned& group : groups)
        group = static_cast<unsigned>(std::rand()) & 0xFFFF;
    // Version 4, and the variant bits 10.
    groups[3] = (static_cast<unsigned>(std::rand()) & 0xFFF) | 0x4000;
    // Gives 0x8000 to 0xBFFE, so the group's top two bits are always 10.
    groups[4] = (static_cast<unsigned>(std::rand()) % 0x3FFF) + 0x8000;
    return wxString::Format(wxS("%04x%04x-%04x-%04x-%04x-%04x%04x%04x"), groups[0], groups[1], groups[2], groups[3],
                            groups[4], groups[5], groups[6], groups[7]);
}

bool DataUtilities::IsValidUUID(const wxString& text)
{
    // Only the characters are checked: any length, including empty, passes when every character is
    // a hyphen or an ASCII letter or digit.
    return std::all_of(text.begin(), text.end(), [](wxUniChar c) { return c == '-' || IsAsciiAlnum(c); });
}

wxString DataUtilities::GenerateRandomHexNumber(int groups)
{
    wxString result;
    // Each group adds four lower-case hex digits; groups of 0 or less give an empty string.
    for (int i = 0; i < groups; ++i)
        result << wxString::Format(wxS("%04x"), static_cast<unsigned>(std::rand()) & 0xFFFF);
    return result;
}

wxString DataUtilities::GetInitialsForName(const wxString& name)
{
    wxString initials;
    wxStringTokenizer tokens(name, wxS(" "));
    while (tokens.HasMoreTokens())
    {
        wxString token = tokens.GetNextToken();
        token.Trim(true).Trim(false);
        // One upper-cased initial per space-separated word that starts with a letter or digit:
        // "jean-luc picard" gives "JP".
        if (!token.empty() && wxIsalnum(token[0]))
            initials << wxUniChar(wxToupper(token[0]));
    }
    return initials;
}

wxString DataUtilities::GetOsDescription()
{
    return wxGetOsDescription();
}

wxString DataUtilities::GetMoreHelpfulOSVersion(const wxString& description)
{
    static const char* const names[][2] = {
        {"Windows NT 5.0", "Windows 2000"},        {"Windows NT 5.1", "Windows XP (32-bit)"},
        {"Windows NT 5.2", "Windows XP (64-bit)"}, {"Windows NT 6.0", "Windows Vista"},
        {"Windows NT 6.1", "Windows 7"},           {"Windows NT 6.2", "Windows 8+"},
        {"Windows NT 6.3", "Windows 8.1"},         {"Windows NT 10.0", "Windows 10"},
    };
    wxString result = description;
    // Each table entry replaces every occurrence of its key, in table order.
    for (const auto& pair : names)
        result.Replace(pair[0], pair[1]);
    const size_t build = result.find(wxS(" (build"));
    // Drops everything from " (build" to the end.
    if (build != wxString::npos)
        result.erase(build);
    return result;
}

wxString DataUtilities::FormatISODateTime(const wxDateTime& dateTime)
{
    // Local time; for example, "2001-02-03 04:05:06" style text. An invalid date gives an empty
    // string.
    return FormatOrEmpty(dateTime, wxS("%Y-%m-%d %H:%M:%S"));
}

wxString DataUtilities::FormatISODateTTime(const wxDateTime& dateTime)
{
    return FormatOrEmpty(dateTime, wxS("%Y-%m-%dT%H:%M:%S"));
}

wxString DataUtilities::FormatISODateTimeUTC(const wxDateTime& dateTime)
{
    // Converted to UTC and marked with a trailing Z, unlike the two local-time forms above.
    return FormatOrEmpty(dateTime, wxS("%Y-%m-%dT%H:%M:%SZ"), wxDateTime::UTC);
}
