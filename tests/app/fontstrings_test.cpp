// Fonts as text.
#include <gtest/gtest.h>

#include "app/fontstrings.h"

namespace {

TEST(FontStrings, ReadFieldsWithSizeRulesAndDefaults)
{
    struct Case
    {
        const char* text;
        int pointSize;
        wxFontStyle style;
        wxFontWeight weight;
        bool underlined;
        const char* face;
    };
    const Case cases[] = {
        {"9,74,90,400,0,Sans", 10, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Sans"},
        {"5", 8, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, ""},
        {"", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, ""},
        {"12,74,93,700,1,Serif", 12, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true, "Serif"},
        {"12,74,90,400,1,Face,With,Commas", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, true, "Face"},
        {"14,,,,7,Monospace", 14, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, true, "Monospace"},
        {"12,0,0,0,0,Sans", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Sans"},
        {"12,999,999,5000,0,Sans", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Sans"},
        {"12,74,90,450,0,Sans", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Sans"},
        {"12,74,90,92,0,Sans", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Sans"},
        {"12,74,90,1000,0,Sans", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_EXTRAHEAVY, false, "Sans"},
        {"12,-1,-1,-1,0,Sans", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Sans"},
        {"1000,74,90,400,0,Sans", 1000, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Sans"},
        {"1001", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, ""},
        // Found by fuzzing: sizes the toolkit cannot scale, styles no enum holds.
        {"11011101", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, ""},
        {"\x11"
         "18888,,805",
         8, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, ""},
        {"12,74,94,400,0,Sans", 12, wxFONTSTYLE_SLANT, wxFONTWEIGHT_NORMAL, false, "Sans"},
    };
    for (const Case& c : cases)
    {
        const wxFont font = apStringToFont(c.text);
        ASSERT_TRUE(font.IsOk()) << c.text;
        EXPECT_EQ(font.GetPointSize(), c.pointSize) << c.text;
        EXPECT_EQ(font.GetStyle(), c.style) << c.text;
        EXPECT_EQ(font.GetWeight(), c.weight) << c.text;
        EXPECT_EQ(font.GetUnderlined(), c.underlined) << c.text;
        if (*c.face)
        {
            EXPECT_EQ(font.GetFaceName(), c.face) << c.text;
        }
    }
}

TEST(FontStrings, WriteAllSixFields)
{
    const wxFont font(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).FaceName(wxS("Sans")));
    const wxString text = apFontToString(font);
    EXPECT_EQ(text, wxString::Format(wxS("12,%d,90,400,0,Sans"), static_cast<int>(font.GetFamily())));

    const wxFont bold(wxFontInfo(11).Bold().Italic().Underlined().FaceName(wxS("Serif")));
    EXPECT_EQ(apFontToString(bold), wxString::Format(wxS("11,%d,93,700,1,Serif"), static_cast<int>(bold.GetFamily())));
}

TEST(FontStrings, RoundTripKeepsTheFont)
{
    const wxFont original(wxFontInfo(15).Bold().Underlined().FaceName(wxS("Monospace")));
    const wxFont copy = apStringToFont(apFontToString(original));
    EXPECT_EQ(copy.GetPointSize(), 15);
    EXPECT_EQ(copy.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(copy.GetUnderlined());
    EXPECT_EQ(copy.GetFaceName(), wxS("Monospace"));
    EXPECT_EQ(apFontToString(copy), apFontToString(original));
}

} // namespace
