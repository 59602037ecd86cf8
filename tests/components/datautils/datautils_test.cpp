// DataUtilities: the accent table and RemoveAccents, colour, hex and font
// strings, rectangles, whitespace, matching, arrays, escaping, numbers,
// identifiers and dates.
#include <climits>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/regex.h>
#include <wx/settings.h>

#include "datautils/accenttable.h"
#include "datautils/datautils.h"
#include "support/testenv.h"

namespace {

wxString Chr(wxUint32 codePoint)
{
    // A one-character string made from a code point.
    return wxString(wxUniChar(codePoint));
}

wxArrayString Array(std::initializer_list<const char*> items)
{
    // Items are read as UTF-8, so non-ASCII literals give the intended characters.
    wxArrayString array;
    for (const char* item : items)
        array.Add(wxString::FromUTF8(item));
    return array;
}

wxArrayInt IntArray(std::initializer_list<int> items)
{
    wxArrayInt array;
    for (int item : items)
        array.Add(item);
    return array;
}

std::vector<wxString> Vec(const wxArrayString& array)
{
    // Converts to a vector so that gtest can compare arrays and print them on failure.
    return std::vector<wxString>(array.begin(), array.end());
}

const std::set<std::string>& AllowedReplacements()
{
    // Built once: every ASCII letter in both cases plus the listed multi-letter forms; a table
    // value outside this set, or a member of the set no entry uses, fails the table test.
    static const std::set<std::string> allowed = [] {
        std::set<std::string> values = {"ae", "AE", "aa", "AA", "ao", "AO", "au", "AU", "db",
                                        "dz", "Dz", "ij", "IJ", "ll", "LL", "ls", "lz", "lj",
                                        "Lj", "nj", "Nj", "oe", "OE", "ss", "SS", "ts", "ue"};
        // Adds each lower-case letter and the upper-case letter at the same offset from 'A'.
        for (char c = 'a'; c <= 'z'; ++c)
        {
            values.insert(std::string(1, c));
            values.insert(std::string(1, static_cast<char>(c - 'a' + 'A')));
        }
        return values;
    }();
    return allowed;
}

// The Unicode blocks that hold Latin letters.
bool InLatinBlock(char32_t c)
{
    const struct
    {
        char32_t first, last;
    } blocks[] = {
        {0x00C0, 0x024F},   // Latin-1 Supplement letters, Latin Extended-A and -B
        {0x0250, 0x02AF},   // IPA Extensions
        {0x1D00, 0x1DBF},   // Phonetic Extensions and their supplement
        {0x1E00, 0x1EFF},   // Latin Extended Additional
        {0x2184, 0x2184},   // LATIN SMALL LETTER REVERSED C, among the number forms
        {0x2C60, 0x2C7F},   // Latin Extended-C
        {0xA720, 0xA7FF},   // Latin Extended-D
        {0xAB30, 0xAB6F},   // Latin Extended-E
        {0x1DF00, 0x1DFFF}, // Latin Extended-G
    };
    // Ranges are inclusive at both ends.
    for (const auto& block : blocks)
    {
        if (c >= block.first && c <= block.last)
            return c != 0xD7 && c != 0xF7; // multiplication and division signs
    }
    return false;
}

// ---------------------------------------------------------------- accents

TEST(AccentTable, HoldsExactly930DistinctSortedEntries)
{
    // Strictly increasing code points also prove that no code point is listed twice.
    ASSERT_EQ(std::size(tvAccentTable), 930u);
    for (size_t i = 1; i < std::size(tvAccentTable); ++i)
        EXPECT_LT(tvAccentTable[i - 1].codePoint, tvAccentTable[i].codePoint) << i;

    DataUtilities::InitializeRemoveAccents();
    // 930 keys, each a single character, so building the map neither merged nor split any entries.
    EXPECT_EQ(DataUtilities::sm_accentNormalizerHashMap.size(), 930u);
    for (const auto& entry : DataUtilities::sm_accentNormalizerHashMap)
        EXPECT_EQ(entry.first.length(), 1u) << entry.first;
}

TEST(AccentTable, KeysAreLatinLettersAndValuesOnlyTheAllowedReplacements)
{
    std::set<std::string> used;
    for (const tvAccentTableEntry& entry : tvAccentTable)
    {
        // Printed in hex so a failure names the code point.
        EXPECT_TRUE(InLatinBlock(entry.codePoint)) << std::hex << static_cast<unsigned>(entry.codePoint);
        EXPECT_EQ(AllowedReplacements().count(entry.replacement), 1u)
            << std::hex << static_cast<unsigned>(entry.codePoint) << " -> " << entry.replacement;
        used.insert(entry.replacement);
    }
    // Every listed replacement comes from some letter: no class is missing.
    EXPECT_EQ(used, AllowedReplacements());
}

TEST(AccentTable, CoversEveryLetterOfLatin1AndLatinExtendedA)
{
    // Only these have no ASCII form among the allowed replacements: thorn
    // (th), kra and n preceded by an apostrophe ('n).
    const std::set<wxUint32> without = {0xD7, 0xF7, 0xDE, 0xFE, 0x138, 0x149};
    DataUtilities::InitializeRemoveAccents();
    // Each code point from 0xC0 to 0x17F must be in the map exactly when it is not one of the six
    // excluded ones.
    for (wxUint32 c = 0xC0; c <= 0x17F; ++c)
    {
        const bool present = DataUtilities::sm_accentNormalizerHashMap.count(Chr(c)) == 1;
        EXPECT_EQ(present, without.count(c) == 0) << std::hex << c;
    }
}

TEST(AccentTable, ListedExamples)
{
    const struct
    {
        wxUint32 codePoint;
        const char* replacement;
    } cases[] = {
        {0x00E1, "a"},  {0x00E0, "a"},  {0x00E2, "a"},  {0x00E4, "a"},  {0x00E3, "a"},  {0x0101, "a"},  {0x0103, "a"},
        {0x01CE, "a"},  {0x00E5, "a"},  {0x00E7, "c"},  {0x00C7, "C"},  {0x0142, "l"},  {0x00F1, "n"},  {0x00F6, "o"},
        {0x00FC, "u"},  {0x0133, "ij"}, {0x0132, "IJ"}, {0x00E6, "ae"}, {0x00DF, "ss"}, {0x1E9E, "SS"}, {0x0153, "oe"},
        {0x01C5, "Dz"}, {0x01C8, "Lj"}, {0x01CB, "Nj"}, {0x01F2, "Dz"}, {0x01C6, "dz"}, {0x1EFB, "ll"}, {0x00D8, "O"},
        {0x0110, "D"},  {0x00F0, "d"},  {0x014A, "N"},  {0x0131, "i"},  {0x017F, "s"},  {0x01FD, "ae"}, {0x1DF1E, "s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataUtilities::RemoveAccents(Chr(c.codePoint)), c.replacement) << std::hex << c.codePoint;
}

TEST(RemoveAccents, MixedText)
{
    const struct
    {
        const char* text;
        bool singleOnly;
        const char* expected;
    } cases[] = {
        {"Crème brûlée à São Paulo", false, "Creme brulee a Sao Paulo"},
        {"Łódź, Ærøskøbing, Straße", false, "Lodz, AEroskobing, Strasse"},
        {"Łódź, Ærøskøbing, Straße", true, "Lodz, Æroskobing, Straße"},
        {"æ", true, "æ"},
        {"æ", false, "ae"},
        {"ĳssel", false, "ijssel"},
        // Not Latin, or no diacritic: unchanged.
        {"Ελληνικά кириллица 日本 😀 Þþ", false, "Ελληνικά кириллица 日本 😀 Þþ"},
        {"plain ASCII, 123!", false, "plain ASCII, 123!"},
        {"", false, ""},
        // Letter and combining mark stay as they are: only single characters
        // are looked up.
        {"e\xCC\x81", false, "e\xCC\x81"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(DataUtilities::RemoveAccents(wxString::FromUTF8(c.text), c.singleOnly),
                  wxString::FromUTF8(c.expected))
            << c.text << " singleOnly=" << c.singleOnly;
    }
}

TEST(RemoveAccents, FillsTheTableOnFirstUse)
{
    // Emptied first; RemoveAccents must then rebuild the whole map by itself.
    DataUtilities::sm_accentNormalizerHashMap.clear();
    EXPECT_EQ(DataUtilities::RemoveAccents(wxString::FromUTF8("naïve")), wxS("naive"));
    EXPECT_EQ(DataUtilities::sm_accentNormalizerHashMap.size(), 930u);
}

// ---------------------------------------------------------------- colours and hex

TEST(ColourStrings, WriteAndRead)
{
    EXPECT_EQ(DataUtilities::ColourToHexString(wxColour(1, 171, 255)), wxS("01ABFF"));
    EXPECT_EQ(DataUtilities::ColourToHexString(*wxWHITE), wxS("FFFFFF"));
    // Alpha is left out of the written form.
    EXPECT_EQ(DataUtilities::ColourToHexString(wxColour(0, 0, 0, 12)), wxS("000000"));
    // An invalid colour gives an empty string.
    EXPECT_EQ(DataUtilities::ColourToHexString(wxNullColour), wxS(""));

    const struct
    {
        const char* text;
        wxColour expected;
    } cases[] = {
        {"01ABFF", wxColour(1, 171, 255)},
        {"01abff", wxColour(1, 171, 255)},
        {"102030EXTRA", wxColour(16, 32, 48)},
        // Missing or unreadable pairs read as 255.
        {"FF00", wxColour(255, 0, 255)},
        {"7G0000", wxColour(255, 0, 0)},
        {"", wxColour(255, 255, 255)},
        {"#102030", wxColour(255, 2, 3)},
        {"12 456", wxColour(18, 255, 86)},
    };
    for (const auto& c : cases)
    {
        const wxColour colour = DataUtilities::HexStringToColour(c.text);
        EXPECT_EQ(colour, c.expected) << c.text;
        // Always opaque, whatever text was given.
        EXPECT_EQ(colour.Alpha(), wxALPHA_OPAQUE) << c.text;
    }
}

TEST(HexNumbers, HexToDec)
{
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {
        {"A", 10},
        {"0", 0},
        {"ff", 255},
        {"FF", 255},
        {"1A2B", 6699},
        {"1a2b", 6699},
        {"ABC", 2748},
        {"FFFF", 65535},
        // Other lengths.
        {"12345", 0},
        {"", 0},
        {"ABCDEF", 0},
        // Not hexadecimal digits (the toolkit's conversion would assert).
        {"G", 0},
        {"1G", 0},
        {"zz", 0},
        {"-1", 0},
        {" 1", 0},
        {"12G4", 0},
        {"\xC3\xA9", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataUtilities::HexToDec(wxString::FromUTF8(c.text)), c.expected) << c.text;
}

TEST(HexNumbers, DecToHexWritesUpperCaseDigitsOfTheLowBytes)
{
    const struct
    {
        int value;
        const char* two;
        const char* four;
    } cases[] = {
        {0, "00", "0000"},    {10, "0A", "000A"},    {171, "AB", "00AB"},     {255, "FF", "00FF"},
        {6699, "2B", "1A2B"}, {65535, "FF", "FFFF"}, {0x12345, "45", "2345"}, {-1, "FF", "FFFF"},
    };
    for (const auto& c : cases)
    {
        // Filled with 'x' first, so the string comparison passes only if DecToHex writes the
        // terminating NUL after its two digits.
        char buf[4] = {'x', 'x', 'x', 'x'};
        DataUtilities::DecToHex(c.value, buf);
        EXPECT_STREQ(buf, c.two) << c.value;
        EXPECT_EQ(DataUtilities::DecToHex4(c.value), c.four) << c.value;
    }
    // Four digits written and read back give the same value.
    EXPECT_EQ(DataUtilities::HexToDec(DataUtilities::DecToHex4(48879)), 48879);
}

// ---------------------------------------------------------------- fonts

TEST(FontStrings, ReadByPositionWithDefaultsAndSafeValues)
{
    const struct
    {
        const char* text;
        int pointSize;
        wxFontStyle style;
        int weight;
        bool underlined;
        const char* face;
    } cases[] = {
        {"3,74,90,92,0,Helvetica", 9, wxFONTSTYLE_NORMAL, 700, false, "Helvetica"},
        {"", 12, wxFONTSTYLE_NORMAL, 400, false, ""},
        {"14,72,93,300,1,Serif", 14, wxFONTSTYLE_ITALIC, 300, true, "Serif"},
        {"11,74,94,91", 11, wxFONTSTYLE_SLANT, 300, false, ""},
        {"9", 9, wxFONTSTYLE_NORMAL, 400, false, ""},
        {"8", 9, wxFONTSTYLE_NORMAL, 400, false, ""},
        {"-20", 9, wxFONTSTYLE_NORMAL, 400, false, ""},
        {"abc", 9, wxFONTSTYLE_NORMAL, 400, false, ""},
        {"12,74,90,400,-3,Face,With,Commas", 12, wxFONTSTYLE_NORMAL, 400, true, "Face"},
        {"12,,,,1,Sans", 12, wxFONTSTYLE_NORMAL, 400, true, "Sans"},
        {"12,74,90,90,0,Sans", 12, wxFONTSTYLE_NORMAL, 400, false, "Sans"},
        {"12,74,90,1000,0,Sans", 12, wxFONTSTYLE_NORMAL, 1000, false, "Sans"},
        // Values the toolkit would assert on, or an enum cannot hold.
        {"12,74,90,401,0,Sans", 12, wxFONTSTYLE_NORMAL, 400, false, "Sans"},
        {"12,74,90,0,0,Sans", 12, wxFONTSTYLE_NORMAL, 400, false, "Sans"},
        {"12,74,90,1100,0,Sans", 12, wxFONTSTYLE_NORMAL, 400, false, "Sans"},
        {"12,999999,-7,-5,0,Sans", 12, wxFONTSTYLE_NORMAL, 400, false, "Sans"},
        {"1000", 1000, wxFONTSTYLE_NORMAL, 400, false, ""},
        {"1001", 12, wxFONTSTYLE_NORMAL, 400, false, ""},
        {"3000000", 12, wxFONTSTYLE_NORMAL, 400, false, ""},
        {"99999999999999999999,2147483648,9999999999,99999999999", 12, wxFONTSTYLE_NORMAL, 400, false, ""},
    };
    for (const auto& c : cases)
    {
        const wxFont font = DataUtilities::StringToFont(c.text);
        ASSERT_TRUE(font.IsOk()) << c.text;
        EXPECT_EQ(font.GetPointSize(), c.pointSize) << c.text;
        EXPECT_EQ(font.GetStyle(), c.style) << c.text;
        EXPECT_EQ(static_cast<int>(font.GetWeight()), c.weight) << c.text;
        EXPECT_EQ(font.GetUnderlined(), c.underlined) << c.text;
        if (*c.face)
        {
            EXPECT_EQ(font.GetFaceName(), c.face) << c.text;
        }
    }
}

TEST(FontStrings, FaceNamesLoseWhatTheToolkitCannotTake)
{
    // Found by fuzzing: the toolkit asserts converting a face name holding a
    // value that is no character.
    const wxString text = wxS("12,74,90,400,0,Sa") + Chr(0x110003) + wxS("n") + Chr(0xD800) + wxS("s\t") +
                          wxString(wxUniChar(0)) + Chr(0x7F);
    const wxFont font = DataUtilities::StringToFont(text);
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetFaceName(), wxS("Sans"));
    // Other characters stay.
    const wxString face = wxString::FromUTF8("Noto Sans \xE6\x97\xA5 \xF0\x9F\x98\x80");
    // Non-ASCII letters and emoji in a face name are kept as they are.
    EXPECT_EQ(DataUtilities::StringToFont(wxS("12,74,90,400,0,") + face).GetFaceName(), face);
}

TEST(FontStrings, FamilyIsRead)
{
    // The family is the second field; a string without it gives the same family as 74.
    EXPECT_EQ(DataUtilities::StringToFont(wxS("12,76")).GetFamily(), wxFONTFAMILY_TELETYPE);
    EXPECT_EQ(DataUtilities::StringToFont(wxS("12,74")).GetFamily(), wxFONTFAMILY_SWISS);
    EXPECT_EQ(DataUtilities::StringToFont(wxS("12")).GetFamily(), wxFONTFAMILY_SWISS);
}

TEST(FontStrings, WriteAllSixFieldsAndReadThemBack)
{
    const wxFont font(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).Bold().Italic().Underlined().FaceName(wxS("Serif")));
    const wxString text = DataUtilities::FontToString(font);
    // Style is written with the old code 93 for italic while weight is written as 700, and the
    // family is written as the font's own numeric value.
    EXPECT_EQ(text, wxString::Format(wxS("11,%d,93,700,1,Serif"), static_cast<int>(font.GetFamily())));
    // Reading the written string and writing it again gives the same string.
    EXPECT_EQ(DataUtilities::FontToString(DataUtilities::StringToFont(text)), text);

    // An invalid font gives an empty string.
    EXPECT_EQ(DataUtilities::FontToString(wxNullFont), wxS(""));
}

TEST(FontStrings, BoldCodesConvertBothWays)
{
    const struct
    {
        int from;
        int expected;
    } toCurrent[] = {{90, 400}, {91, 300}, {92, 700}, {93, 93}, {89, 89}, {400, 400}, {700, 700}, {0, 0}};
    for (const auto& c : toCurrent)
        EXPECT_EQ(DataUtilities::ConvertBoldToCurrentValue(c.from), c.expected) << c.from;

    const struct
    {
        int from;
        int expected;
    } toStandard[] = {
        {700, 92}, {400, 90}, {300, 91},    {100, 91}, {299, 91}, {301, 90}, {399, 90},
        {401, 92}, {999, 92}, {1000, 1000}, {99, 99},  {90, 90},  {-1, -1},
    };
    for (const auto& c : toStandard)
        EXPECT_EQ(DataUtilities::ConvertBoldToStandardValue(c.from), c.expected) << c.from;
}

// ---------------------------------------------------------------- rectangles

TEST(Rectangles, PointsAndCornersCountOnTheEdges)
{
    const wxRect rect(10, 20, 30, 40); // spans 10..40, 20..60
    const struct
    {
        wxPoint point;
        bool inside;
    } points[] = {
        {{10, 20}, true}, {{40, 60}, true},  {{25, 40}, true},  {{40, 20}, true},
        {{9, 30}, false}, {{41, 30}, false}, {{20, 19}, false}, {{20, 61}, false},
    };
    // Both ends count as inside: x from 10 to 40 and y from 20 to 60 inclusive, so (40, 60) is
    // inside.
    for (const auto& c : points)
        EXPECT_EQ(DataUtilities::PtInRect(rect, c.point), c.inside) << c.point.x << "," << c.point.y;

    EXPECT_TRUE(DataUtilities::WhollyContains(rect, rect));
    EXPECT_TRUE(DataUtilities::WhollyContains(rect, wxRect(15, 25, 5, 5)));
    // A width of 26 from x = 15 reaches 41, one past the right edge at 40.
    EXPECT_FALSE(DataUtilities::WhollyContains(rect, wxRect(15, 25, 26, 5)));
    EXPECT_FALSE(DataUtilities::WhollyContains(rect, wxRect(9, 25, 5, 5)));
    EXPECT_FALSE(DataUtilities::WhollyContains(wxRect(5, 25, 10, 10), rect));
    // A rectangle whose right edge would go past INT_MAX must still be reported as outside.
    EXPECT_FALSE(DataUtilities::WhollyContains(rect, wxRect(INT_MAX - 1, 25, 10, 10)));
}

TEST(Rectangles, CombineGivesTheBoundingRectangle)
{
    // x runs from min(10, 0) = 0 to max(40, 5) = 40, and y from 20 to max(60, 70) = 70, giving
    // width 40 and height 50.
    EXPECT_EQ(DataUtilities::CombineRectangles(wxRect(10, 20, 30, 40), wxRect(0, 50, 5, 20)), wxRect(0, 20, 40, 50));
    EXPECT_EQ(DataUtilities::CombineRectangles(wxRect(1, 1, 2, 2), wxRect(1, 1, 2, 2)), wxRect(1, 1, 2, 2));
    // A zero-size rectangle still stretches the bounds: -10 to 3 and -10 to 4 give 13 by 14.
    EXPECT_EQ(DataUtilities::CombineRectangles(wxRect(-10, -10, 5, 5), wxRect(3, 4, 0, 0)), wxRect(-10, -10, 13, 14));
}

TEST(Rectangles, ScaleSizeToFit)
{
    const struct
    {
        wxSize size;
        wxSize max;
        wxSize expected;
    } cases[] = {
        {{400, 200}, {100, 100}, {100, 50}},
        {{200, 400}, {100, 100}, {50, 100}},
        {{300, 100}, {100, 100}, {100, 33}}, // truncated
        {{50, 60}, {100, 100}, {50, 60}},    // fits: unchanged
        {{100, 100}, {100, 100}, {100, 100}},
        {{200, 0}, {100, 100}, {100, 0}},
        // Scaling by the longer side alone would give 300 by 150 here.
        {{200, 100}, {300, 50}, {100, 50}},
        {{100, 200}, {50, 300}, {50, 100}},
        {{100, 100}, {-5, 50}, {0, 0}},
    };
    for (const auto& c : cases)
    {
        const wxSize fitted = DataUtilities::ScaleSizeToFit(c.size, c.max);
        EXPECT_EQ(fitted, c.expected) << c.size.x << "x" << c.size.y << " in " << c.max.x << "x" << c.max.y;
    }
}

// Read back as an HTML reader would: the toolkit's own colour parser must
// find the system window colours in the texts and in the body attributes.
TEST(HtmlColours, SystemWindowColoursInHtmlSyntax)
{
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    ASSERT_NE(window, windowText) << "the two colours must differ to tell them apart";

    // '#' and six upper-case hex digits, with nothing before or after.
    const wxRegEx htmlColour(wxS("^#[0-9A-F]{6}$"));
    const wxString background = DataUtilities::GetHtmlSystemBackgroundColour();
    const wxString text = DataUtilities::GetHtmlSystemTextColour();
    EXPECT_TRUE(htmlColour.Matches(background)) << background;
    EXPECT_TRUE(htmlColour.Matches(text)) << text;
    // The toolkit's parser must read the string back as exactly the system colour.
    EXPECT_EQ(wxColour(background), window) << background;
    EXPECT_EQ(wxColour(text), windowText) << text;

    wxRegEx body(wxS("^bgcolor=\"(#[0-9A-F]{6})\" text=\"(#[0-9A-F]{6})\"$"));
    const wxString attributes = DataUtilities::GetHtmlSystemBodyColours();
    ASSERT_TRUE(body.Matches(attributes)) << attributes;
    // The first group is bgcolor, which must be the window colour; the second is text, which must
    // be the window text colour.
    EXPECT_EQ(wxColour(body.GetMatch(attributes, 1)), window) << attributes;
    EXPECT_EQ(wxColour(body.GetMatch(attributes, 2)), windowText) << attributes;
}

// ---------------------------------------------------------------- whitespace

TEST(Whitespace, StripByModeAndSet)
{
    const wxString nbsp = Chr(160);
    const struct
    {
        wxString text;
        int mode;
        bool lineEndsOnly;
        wxString expected;
    } cases[] = {
        {wxS(" \tx \n"), 3, false, wxS("x")},         {wxS(" \tx \n"), 1, false, wxS("x \n")},
        {wxS(" \tx \n"), 2, false, wxS(" \tx")},      {wxS(" \tx \n"), 0, false, wxS(" \tx \n")},
        {wxS(" \tx \n"), 3, true, wxS(" \tx ")},      {wxS("\r\n x\r\n"), 3, true, wxS(" x")},
        {nbsp + wxS("x") + nbsp, 3, false, wxS("x")}, {nbsp + wxS("x") + nbsp, 3, true, nbsp + wxS("x") + nbsp},
        {wxS("\v\fx"), 3, false, wxS("\v\fx")}, // not whitespace here
        {wxS(" \t\r\n"), 3, false, wxS("")},          {wxS(""), 3, false, wxS("")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataUtilities::StripWhitespace(c.text, c.mode, c.lineEndsOnly), c.expected) << c.text << c.mode;
}

TEST(Whitespace, GetAndStripReturnsTrailingThenLeading)
{
    const struct
    {
        const char* text;
        int mode;
        const char* stripped;
        const char* removed;
    } cases[] = {
        {"  \tab c \n", 3, "ab c", " \n  \t"},
        {"  \tab c \n", 1, "ab c \n", "  \t"},
        {"  \tab c \n", 2, "  \tab c", " \n"},
        {"ab", 3, "ab", ""},
        {" \n ", 3, "", " \n "},
    };
    for (const auto& c : cases)
    {
        wxString text = c.text;
        // The removed text is the trailing part and then the leading part: " \n" followed by "
        // \t".
        EXPECT_EQ(DataUtilities::GetAndStripWhitespace(text, c.mode), c.removed) << c.text << c.mode;
        EXPECT_EQ(text, c.stripped) << c.text << c.mode;
    }
}

TEST(Whitespace, NormaliseAndRemoveBadCharacters)
{
    const wxString text = wxS("a\tb\nc\rd") + Chr(29) + wxS("e") + Chr(160) + wxS("f g");
    // Tab, LF, CR, character 29 and the no-break space each become one space.
    EXPECT_EQ(DataUtilities::NormaliseWhitespace(text), wxS("a b c d e f g"));

    wxString bad = Chr(29) + wxS("a") + Chr(29) + Chr(29) + wxS("b\t") + Chr(29);
    DataUtilities::RemoveBadCharacters(bad);
    // Only character 29 is removed; the tab stays.
    EXPECT_EQ(bad, wxS("ab\t"));
}

// ---------------------------------------------------------------- matching

TEST(MatchString, SubstringOrWholeWordWithPosition)
{
    const struct
    {
        const char* text;
        const char* word;
        bool wholeWord;
        bool found;
        int pos;
    } cases[] = {
        {"my car.", "car", true, true, 3},
        {"my cart", "car", true, false, -1},
        {"my cart", "car", false, true, 3},
        {"scar car", "car", true, true, 5},
        {"cars carts", "car", true, false, -1},
        {"car_x", "car", true, true, 0},
        {"x1car", "car", true, false, -1},
        {"", "car", false, false, -1},
        {"Car", "car", false, false, -1},
        // An occurrence right after a rejected one is not at a word start.
        {"xaaa", "aa", true, false, -1},
        {"xaa aa", "aa", true, true, 4},
    };
    for (const auto& c : cases)
    {
        // Set to -99 first, so the test sees that a failed match writes -1.
        int pos = -99;
        EXPECT_EQ(DataUtilities::MatchString(c.text, c.word, c.wholeWord, &pos), c.found) << c.text << "/" << c.word;
        EXPECT_EQ(pos, c.pos) << c.text << "/" << c.word;
    }
    // The position pointer may be left out.
    EXPECT_TRUE(DataUtilities::MatchString(wxS("a car"), wxS("car"), true));
}

TEST(MatchString, CaseFlag)
{
    int pos = -99;
    // The fourth argument set to false matches regardless of case; set to true, it needs the exact
    // case.
    EXPECT_TRUE(DataUtilities::MatchString(wxS("My CAR."), wxS("Car"), true, false, &pos));
    EXPECT_EQ(pos, 3);
    EXPECT_FALSE(DataUtilities::MatchString(wxS("My CAR."), wxS("Car"), true, true, &pos));
    EXPECT_EQ(pos, -1);
    EXPECT_TRUE(DataUtilities::MatchString(wxS("My Car."), wxS("Car"), true, true, &pos));
    EXPECT_EQ(pos, 3);
}

TEST(MatchesWild, WildcardsEscapesAndLiterals)
{
    const struct
    {
        const char* mask;
        const char* text;
        bool matches;
    } cases[] = {
        {"a\\*", "a*", true},
        {"a\\*", "ab", false},
        {"a\\*", "a", false},
        {"a*", "ab", true},
        {"a*", "a*", true},
        {"\\?", "?", true},
        {"\\?", "x", false},
        {"*\\?*", "what? now", true},
        {"*\\?*", "what now", false},
        {"a*b?c", "aXXbYc", true},
        {"a*b?c", "aXXbc", false},
        {"*.txt", "notes.txt", true},
        {"*.txt", "notes.txt.bak", false},
        {"*.txt", ".txt", true}, // a leading dot is not special
        {"?", "", false},
        {"*", "", true},
        {"**", "", true},
        {"", "", true},
        {"", "a", false},
        // A backslash before anything else stands for itself.
        {"a\\b", "a\\b", true},
        {"a\\b", "ab", false},
        {"a\\\\b", "a\\\\b", true},
        {"a\\\\b", "a\\b", false},
        {"a\\", "a\\", true},
        {"*\\", "dir\\", true},
        {"C:\\*\\*.txt", "C:\\docs\\a.txt", false}, // "\*" is a literal asterisk
        {"C:\\*\\*.txt", "C:*\\a.txt", false},
        {"C:\\*\\*.txt", "C:**.txt", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataUtilities::MatchesWild(c.mask, c.text), c.matches) << c.mask << " ~ " << c.text;
}

TEST(MatchesWild, NulCharactersAreOrdinaryCharacters)
{
    const wxString nul(wxUniChar(0));
    // The text is not cut short at a NUL, so a trailing "\0b" keeps "a" from matching.
    EXPECT_FALSE(DataUtilities::MatchesWild(wxS("a"), wxS("a") + nul + wxS("b")));
    EXPECT_TRUE(DataUtilities::MatchesWild(wxS("a?b"), wxS("a") + nul + wxS("b")));
    EXPECT_TRUE(DataUtilities::MatchesWild(wxS("a") + nul + wxS("*"), wxS("a") + nul + wxS("bc")));
    EXPECT_FALSE(DataUtilities::MatchesWild(wxS("a") + nul, wxS("ab")));
}

TEST(Searching, FindFromFreqAndCharacterClasses)
{
    const struct
    {
        const char* text;
        const char* pattern;
        int start;
        int expected;
    } finds[] = {
        {"abcabc", "abc", 0, 0}, {"abcabc", "abc", 1, 3}, {"abcabc", "abc", 4, -1},
        {"abc", "c", 0, 2},      {"abc", "abc", 0, 0},    {"abc", "b", -5, 1},
        {"abc", "b", 10, -1},    {"abc", "x", 0, -1},     {"ab", "abc", 0, -1},
    };
    for (const auto& c : finds)
        EXPECT_EQ(DataUtilities::FindFrom(c.text, c.pattern, c.start), c.expected) << c.text << "/" << c.pattern;

    EXPECT_EQ(DataUtilities::Freq(wxS("banana"), 'a'), 3);
    EXPECT_EQ(DataUtilities::Freq(wxS("banana"), 'x'), 0);
    // Counts characters, not UTF-8 bytes.
    EXPECT_EQ(DataUtilities::Freq(wxString::FromUTF8("ééa"), wxUniChar(0xE9)), 2);

    EXPECT_TRUE(DataUtilities::IsAllDigits(wxS("0123456789")));
    EXPECT_FALSE(DataUtilities::IsAllDigits(wxS("12a")));
    EXPECT_FALSE(DataUtilities::IsAllDigits(wxS("-12")));
    // Both checks are true for an empty string.
    EXPECT_TRUE(DataUtilities::IsAllDigits(wxS("")));
    EXPECT_TRUE(DataUtilities::IsAllAlpha(wxS("abcXYZ")));
    EXPECT_FALSE(DataUtilities::IsAllAlpha(wxS("ab c")));
    EXPECT_FALSE(DataUtilities::IsAllAlpha(wxS("ab1")));
    EXPECT_TRUE(DataUtilities::IsAllAlpha(wxS("")));
}

TEST(Text, TrimLeadingZeroes)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {{"0010", "10"}, {"000", ""}, {"10", "10"}, {"", ""}, {" 01", " 01"}, {"0a0", "a0"}};
    for (const auto& c : cases)
    {
        wxString text = c.text;
        DataUtilities::TrimLeadingZeroes(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(Text, MakeTitleCase)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"o'neil-smith/jones", "O'neil-Smith/Jones"},
        {"HELLO wORLD", "Hello World"},
        {"a1b c", "A1b C"},
        {"  two  spaces", "  Two  Spaces"},
        {"x.y_z", "X.y_z"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataUtilities::MakeTitleCase(c.text), c.expected) << c.text;
}

TEST(Text, BeforeAndAfterIfPresent)
{
    const wxString path = wxS("a/b/c");
    EXPECT_EQ(DataUtilities::BeforeFirstIfPresent(path, '/'), wxS("a"));
    EXPECT_EQ(DataUtilities::BeforeLastIfPresent(path, '/'), wxS("a/b"));
    EXPECT_EQ(DataUtilities::AfterFirstIfPresent(path, '/'), wxS("b/c"));
    EXPECT_EQ(DataUtilities::AfterLastIfPresent(path, '/'), wxS("c"));
    for (const auto function : {&DataUtilities::BeforeFirstIfPresent, &DataUtilities::BeforeLastIfPresent,
                                &DataUtilities::AfterFirstIfPresent, &DataUtilities::AfterLastIfPresent})
    {
        // With no separator, each returns the whole text, and an empty text stays empty.
        EXPECT_EQ(function(path, ':'), path);
        EXPECT_EQ(function(wxS(""), ':'), wxS(""));
    }
    // The only slash is the first character, so nothing comes before it.
    EXPECT_EQ(DataUtilities::BeforeLastIfPresent(wxS("/x"), '/'), wxS(""));
    EXPECT_EQ(DataUtilities::AfterFirstIfPresent(wxS("x/"), '/'), wxS(""));
}

TEST(Text, RemoveUnwantedCharactersForSorting)
{
    const wxString text = wxString::FromUTF8("«The» ‘best’, “new”; 'a' \"b\" - c!");
    // Guillemets, curly and straight quotes, commas and semicolons are removed; the hyphen and the
    // exclamation mark stay.
    EXPECT_EQ(DataUtilities::RemoveUnwantedCharactersForSorting(text), wxS("The best new a b - c!"));
}

// ---------------------------------------------------------------- arrays

TEST(Arrays, JoinAndSplit)
{
    // Empty elements still get their separators.
    EXPECT_EQ(DataUtilities::ArrayToString(Array({"a", "", "b"}), wxS(", ")), wxS("a, , b"));
    EXPECT_EQ(DataUtilities::ArrayToString(Array({}), wxS(",")), wxS(""));

    // The separator argument is a set of characters; items are trimmed, and an empty item between
    // two commas is kept.
    EXPECT_EQ(Vec(DataUtilities::StringToArray(wxS(" a , b ,, c "), wxS(","))), Vec(Array({"a", "b", "", "c"})));
    EXPECT_EQ(Vec(DataUtilities::StringToArray(wxS("a;b|c"), wxS(";|"))), Vec(Array({"a", "b", "c"})));
    // Whitespace separators: runs count as one, as with strtok.
    EXPECT_EQ(Vec(DataUtilities::StringToArray(wxS("  a  b\tc "), wxS(" \t"))), Vec(Array({"a", "b", "c"})));
    // With no separators, the whole text is one item, trimmed.
    EXPECT_EQ(Vec(DataUtilities::StringToArray(wxS(" a,b "), wxS(""))), Vec(Array({"a,b"})));

    const struct
    {
        const char* text;
        const char* separator;
        std::vector<wxString> expected;
    } splits[] = {
        {"a, b, c", ", ", {"a", "b", "c"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a", ""}},
        {"", ",", {""}},
        {"abc", "", {"abc"}},
        {"a--b---c", "--", {"a", "b", "-c"}},
    };
    for (const auto& c : splits)
        EXPECT_EQ(Vec(DataUtilities::SplitString(c.text, c.separator)), c.expected) << c.text << "/" << c.separator;
}

TEST(Arrays, StringToLines)
{
    const struct
    {
        const char* text;
        std::vector<wxString> expected;
    } cases[] = {
        {"a\n\nb\n", {"a", "", "b"}}, {"a\nb", {"a", "b"}}, {"a", {"a"}}, {"\n", {""}}, {"\n\n", {"", ""}}, {"", {}},
        {"a\r\nb", {"a\r", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vec(DataUtilities::StringToLines(c.text)), c.expected) << c.text;
}

TEST(Arrays, SearchAndMerge)
{
    const wxArrayString words = Array({"dog", "Cat", "bird"});
    // By default this counts the elements found, regardless of case: "Cat" and "bird" make 2.
    EXPECT_EQ(DataUtilities::ArrayElementsInString(wxS("a cat and a bird"), words), 2);
    // With the third argument true, it returns the index of the first element found, in array
    // order, or -1 if none is found.
    EXPECT_EQ(DataUtilities::ArrayElementsInString(wxS("a cat and a bird"), words, true), 1);
    EXPECT_EQ(DataUtilities::ArrayElementsInString(wxS("A CAT"), words, true), 1);
    EXPECT_EQ(DataUtilities::ArrayElementsInString(wxS("nothing"), words, true), -1);

    EXPECT_EQ(DataUtilities::FindCaseInsensitive(words, wxS("CAT")), 1);
    // Only whole elements match, never a part of one.
    EXPECT_EQ(DataUtilities::FindCaseInsensitive(words, wxS("ca")), -1);

    wxArrayString merged = Array({"a", "b"});
    DataUtilities::MergeArrays(merged, Array({"B", "b", "c", "c", "a"}));
    // Adds each item not already present, comparing case-sensitively, and adds each only once: "B"
    // and "c" are added, in that order.
    EXPECT_EQ(Vec(merged), Vec(Array({"a", "b", "B", "c"})));

    // The first occurrence of each item is kept, in order; "a" and "A" count as different items.
    EXPECT_EQ(Vec(DataUtilities::RemoveDuplicates(Array({"b", "a", "b", "A", "a", ""}))),
              Vec(Array({"b", "a", "A", ""})));

    wxArrayString appended = Array({"x", "y"});
    // Appending an array to itself doubles it once.
    DataUtilities::AppendArray(appended, appended);
    EXPECT_EQ(Vec(appended), Vec(Array({"x", "y", "x", "y"})));

    EXPECT_EQ(Vec(DataUtilities::ReverseArray(Array({"1", "2", "3"}))), Vec(Array({"3", "2", "1"})));
    EXPECT_TRUE(DataUtilities::ReverseArray(Array({})).empty());
}

TEST(Arrays, IntegerArrays)
{
    // Equal only when lengths and every element in order match.
    EXPECT_TRUE(DataUtilities::Eq(IntArray({1, 2, 3}), IntArray({1, 2, 3})));
    EXPECT_TRUE(DataUtilities::Eq(IntArray({}), IntArray({})));
    EXPECT_FALSE(DataUtilities::Eq(IntArray({1, 2, 3}), IntArray({1, 2})));
    EXPECT_FALSE(DataUtilities::Eq(IntArray({1, 2, 3}), IntArray({1, 2, 4})));

    EXPECT_EQ(Vec(DataUtilities::IntegerArrayToStringArray(IntArray({0, -5, 42, INT_MIN}))),
              Vec(Array({"0", "-5", "42", "-2147483648"})));
    // Leading spaces are skipped and trailing text ignored, a non-number gives 0, and values
    // beyond int are clamped to INT_MAX or INT_MIN.
    EXPECT_TRUE(DataUtilities::Eq(
        DataUtilities::StringArrayToIntegerArray(Array({"7", " -3", "12abc", "x", "99999999999", "-99999999999"})),
        IntArray({7, -3, 12, 0, INT_MAX, INT_MIN})));
}

// ---------------------------------------------------------------- escaping

TEST(Escaping, Html)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a<b & c>d", "a&lt;b &amp; c&gt;d"},
        {"&lt;", "&amp;lt;"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        wxString text = c.text;
        DataUtilities::ConvertTextToHTML(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(Escaping, EscapeTextKeepsAsciiLettersAndDigits)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Abc123", "Abc123"},
        {"a b", "a%20b"},
        {"%_-", "%25%5F%2D"},
        {"\xC3\xA9", "%E9"},                    // U+00E9
        {"\xE2\x82\xAC", "%E220AC"},            // U+20AC
        {"\xC4\x80", "%E20100"},                // U+0100
        {"\xF0\x9F\x98\x80", "%E2D83D%E2DE00"}, // U+1F600, as its UTF-16 pair
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataUtilities::EscapeText(wxString::FromUTF8(c.text)), c.expected) << c.text;
    EXPECT_EQ(DataUtilities::EscapeText(wxString(wxUniChar(0))), wxS("%00"));
    // A value beyond Unicode is written as the replacement character FFFD.
    EXPECT_EQ(DataUtilities::EscapeText(Chr(0x110000)), wxS("%E2FFFD"));
}

TEST(Escaping, EscapeText2PercentEncodesReservedCharacters)
{
    EXPECT_EQ(DataUtilities::EscapeText2(wxS("%#:&!$'()*+,/;=?@[]\"")),
              wxS("%25%23%3A%26%21%24%27%28%29%2A%2B%2C%2F%3B%3D%3F%40%5B%5D%22"));
    EXPECT_EQ(DataUtilities::EscapeText2(wxS("100% sure? a b")), wxS("100%25 sure%3F a b"));
    EXPECT_EQ(DataUtilities::EscapeText2(wxS("%23")), wxS("%2523"));
}

// ---------------------------------------------------------------- numbers

TEST(Numbers, Letters)
{
    EXPECT_EQ(DataUtilities::ConvertNumberToLetter(1), wxS("a"));
    EXPECT_EQ(DataUtilities::ConvertNumberToLetter(26), wxS("z"));
    // Only 1 to 26 give a letter; anything else gives an empty string.
    for (int outside : {0, 27, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(DataUtilities::ConvertNumberToLetter(outside), wxS("")) << outside;
}

TEST(Numbers, RomanNumerals)
{
    const struct
    {
        int number;
        const char* expected;
    } cases[] = {
        {1994, "MCMXCIV"}, {0, "0"},    {-5, "0"},  {INT_MIN, "0"}, {1, "I"},    {4, "IV"},
        {9, "IX"},         {14, "XIV"}, {40, "XL"}, {90, "XC"},     {400, "CD"}, {3999, "MMMCMXCIX"},
        {2000, "MM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataUtilities::ConvertNumberToRomanNumeral(c.number), c.expected) << c.number;

    // -1 frees the tables; they are built again on the next call.
    EXPECT_EQ(DataUtilities::ConvertNumberToRomanNumeral(-1), wxS(""));
    EXPECT_EQ(DataUtilities::ConvertNumberToRomanNumeral(58), wxS("LVIII"));
}

TEST(Numbers, LocaleIndependentStringToDouble)
{
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {
        {"12.5", 12.5}, {"12,5", 12.5},    {"0.125", 0.125}, {"7", 7.0},     {"-3.25", -3.25},
        {"-0.5", -0.5}, {" -2,75", -2.75}, {".5", 0.5},      {"1.2.3", 1.3}, {"3.14abc", 3.14},
        {"abc", 0.0},   {"", 0.0},         {"5.", 5.0},      {"+4.5", 4.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DataUtilities::LocaleIndependentStringToDouble(c.text), c.expected) << c.text;

    // Every comma becomes a dot; other characters stay.
    EXPECT_EQ(DataUtilities::NormalizeDecimal(wxS("1,5;2,25")), wxS("1.5;2.25"));
}

TEST(Numbers, Round)
{
    const struct
    {
        double value;
        int places;
        double expected;
    } cases[] = {
        {1234.5678, 2, 1234.57}, {1.25, 1, 1.3}, {0.5, 0, 1.0},       {-1.5, 0, -1.0},     {-1.26, 1, -1.3},
        {7.0, 3, 7.0},           {5.4, -1, 5.0}, {1e300, 400, 1e300}, {0.0, INT_MAX, 0.0}, {2.5, INT_MAX, 2.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DataUtilities::Round(c.value, c.places), c.expected) << c.value << " " << c.places;
}

TEST(Numbers, ApproxEq)
{
    const struct
    {
        int a, b, tolerance;
        bool expected;
    } cases[] = {
        {10, 12, 2, true},
        {10, 13, 2, false},
        {-1, 1, 2, true},
        {5, 5, 0, true},
        {5, 4, 0, false},
        {INT_MIN, INT_MAX, INT_MAX, false},
        {INT_MAX, INT_MAX - 1, 1, true},
        {INT_MIN, 0, INT_MAX, false},
        {0, 0, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataUtilities::ApproxEq(c.a, c.b, c.tolerance), c.expected)
            << c.a << " " << c.b << " " << c.tolerance;
}

TEST(Numbers, StringToBoolAndLong)
{
    // "true" and "yes" in any case, and "1", are true; a leading space, "2" or "y" make the text
    // false.
    for (const char* yes : {"true", "TRUE", "Yes", "1"})
        EXPECT_TRUE(DataUtilities::StringToBool(yes)) << yes;
    for (const char* no : {"false", "no", "0", "", " true", "2", "y"})
        EXPECT_FALSE(DataUtilities::StringToBool(no)) << no;

    const struct
    {
        const char* text;
        long expected;
    } cases[] = {
        {"42", 42},
        {" -17", -17},
        {"+8", 8},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"0x1A", 0},
        {"007", 7},
        {"99999999999999999999", LONG_MAX},
        {"-99999999999999999999", LONG_MIN},
        {"-9223372036854775808", LONG_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataUtilities::StringToLong(c.text), c.expected) << c.text;
}

// ---------------------------------------------------------------- identifiers

TEST(Identifiers, GeneratedUUIDsHaveTheVersion4Layout)
{
    // Lower-case hex, with the version digit 4 and a variant digit of 8, 9, a or b.
    const wxRegEx layout(wxS("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    std::set<wxString> seen;
    for (int i = 0; i < 200; ++i)
    {
        const wxString uuid = DataUtilities::GenerateUUID();
        ASSERT_TRUE(layout.Matches(uuid)) << uuid;
        EXPECT_TRUE(DataUtilities::IsValidUUID(uuid)) << uuid;
        seen.insert(uuid);
    }
    // 200 calls must give 200 different values.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Identifiers, IsValidUUIDAndRandomHex)
{
    // Only the characters are checked, hex digits in either case and hyphens, so "abc", "-" and
    // the empty string pass.
    for (const char* valid : {"0123abcd-ABCD-4000-8000-0123456789ab", "abc", "-", ""})
        EXPECT_TRUE(DataUtilities::IsValidUUID(valid)) << valid;
    for (const char* invalid : {"abc_def", "{0123}", "a b", "\xC3\xA9"})
        EXPECT_FALSE(DataUtilities::IsValidUUID(wxString::FromUTF8(invalid))) << invalid;

    const wxRegEx hex(wxS("^[0-9a-f]{12}$"));
    // Each unit asked for gives four lower-case hex digits, so 3 gives 12.
    EXPECT_TRUE(hex.Matches(DataUtilities::GenerateRandomHexNumber(3)));
    EXPECT_EQ(DataUtilities::GenerateRandomHexNumber(0), wxS(""));
    // Zero or a negative count gives an empty string.
    EXPECT_EQ(DataUtilities::GenerateRandomHexNumber(-4), wxS(""));
}

TEST(Identifiers, InitialsForName)
{
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"John  ronald reuel tolkien", "JRRT"},
        {" 3rd -x (y) z", "3Z"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataUtilities::GetInitialsForName(c.name), c.expected) << c.name;
}

// ---------------------------------------------------------------- system and dates

TEST(System, MoreHelpfulOSVersion)
{
    const struct
    {
        const char* description;
        const char* expected;
    } cases[] = {
        {"Windows NT 5.0", "Windows 2000"},
        {"Windows NT 5.1 (build 2600, Service Pack 3)", "Windows XP (32-bit)"},
        {"Windows NT 5.2", "Windows XP (64-bit)"},
        {"Windows NT 6.0", "Windows Vista"},
        {"Windows NT 6.1 (build 7601, Service Pack 1)", "Windows 7"},
        {"Windows NT 6.2", "Windows 8+"},
        {"Windows NT 6.3 (build 9600)", "Windows 8.1"},
        {"Windows NT 10.0 (build 19045), 64-bit edition", "Windows 10"},
        {"Linux 6.1.0-18-amd64 x86_64", "Linux 6.1.0-18-amd64 x86_64"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataUtilities::GetMoreHelpfulOSVersion(c.description), c.expected) << c.description;
    EXPECT_FALSE(DataUtilities::GetOsDescription().empty());
}

TEST(Dates, IsoFormats)
{
    const wxDateTime local(5, wxDateTime::Mar, 2021, 7, 8, 9);
    // Formatted in local time, as constructed, with no zone conversion.
    EXPECT_EQ(DataUtilities::FormatISODateTime(local), wxS("2021-03-05 07:08:09"));
    EXPECT_EQ(DataUtilities::FormatISODateTTime(local), wxS("2021-03-05T07:08:09"));

    // FromTimezone makes this the moment 23:59:58 UTC, so the UTC form shows that clock time
    // whatever the local zone is.
    const wxDateTime utc = wxDateTime(31, wxDateTime::Dec, 1999, 23, 59, 58).FromTimezone(wxDateTime::UTC);
    EXPECT_EQ(DataUtilities::FormatISODateTimeUTC(utc), wxS("1999-12-31T23:59:58Z"));

    for (const auto format :
         {&DataUtilities::FormatISODateTime, &DataUtilities::FormatISODateTTime, &DataUtilities::FormatISODateTimeUTC})
        EXPECT_EQ(format(wxInvalidDateTime), wxS(""));
}

} // namespace
