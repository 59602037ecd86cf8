// Font specifications: system font names, old constant names, parsing into
// values, splitting into texts, fonts made from hostile text, the written
// form, round trips and the generated C++ source.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/font.h>
#include <wx/settings.h>

#include "datautils/fontspec.h"
#include "support/testenv.h"

namespace {

// Holds the values kqFontSpecToFont reports. The member defaults are the parser's fixed defaults:
// size 10, Swiss, normal style and weight, plain, no face and no system font. A failed parse and
// every absent field are expected to give these.
struct Values
{
    int size = 10;
    int family = wxFONTFAMILY_SWISS;
    int style = wxFONTSTYLE_NORMAL;
    int weight = wxFONTWEIGHT_NORMAL;
    bool underlined = false;
    wxString face;
    wxString systemFont;

    bool operator==(const Values& other) const
    {
        return size == other.size && family == other.family && style == other.style && weight == other.weight &&
               underlined == other.underlined && face == other.face && systemFont == other.systemFont;
    }
};

// Lets gtest print a Values readably in failure messages.
void PrintTo(const Values& v, std::ostream* out)
{
    *out << "{size " << v.size << ", family " << v.family << ", style " << v.style << ", weight " << v.weight
         << (v.underlined ? ", underlined" : ", plain") << ", face \"" << v.face.utf8_string() << "\", system \""
         << v.systemFont.utf8_string() << "\"}";
}

// What the value parser gives; false results keep their values too, since
// the defaults must then be in place.
Values Parse(const wxString& spec, bool& ok)
{
    Values v;
    // Every output starts from a value that differs from anything the parser is expected to set. A
    // field it leaves unwritten, even on failure, then shows up as a mismatch.
    v.size = v.family = v.style = v.weight = -99;
    v.underlined = true;
    v.face = v.systemFont = wxS("stale");
    ok = kqFontSpecToFont(spec, v.size, v.family, v.style, v.weight, v.underlined, v.face, v.systemFont);
    return v;
}

// The attributes of a font as the toolkit reports them, in Values form.
Values Attributes(const wxFont& font)
{
    Values v;
    v.size = font.GetPointSize();
    v.family = font.GetFamily();
    v.style = font.GetStyle();
    v.weight = font.GetWeight();
    v.underlined = font.GetUnderlined();
    v.face = font.GetFaceName();
    return v;
}

// A font's attributes plus the system font name the parser is expected to report with them.
Values ValuesOf(const wxFont& font, const wxString& systemFont)
{
    Values v = Attributes(font);
    v.systemFont = systemFont;
    return v;
}

// The same seven fields as strings, filled by the overload of kqFontSpecToFont that splits a
// specification into texts without looking names up.
struct Texts
{
    wxString size, family, style, weight, underlined, face, systemFont;

    bool operator==(const Texts& o) const
    {
        return size == o.size && family == o.family && style == o.style && weight == o.weight &&
               underlined == o.underlined && face == o.face && systemFont == o.systemFont;
    }
};

void PrintTo(const Texts& t, std::ostream* out)
{
    *out << "{\"" << t.size.utf8_string() << "\", \"" << t.family.utf8_string() << "\", \"" << t.style.utf8_string()
         << "\", \"" << t.weight.utf8_string() << "\", \"" << t.underlined.utf8_string() << "\", \""
         << t.face.utf8_string() << "\", \"" << t.systemFont.utf8_string() << "\"}";
}

Texts Split(const wxString& spec, bool& ok)
{
    Texts t{"stale", "stale", "stale", "stale", "stale", "stale", "stale"};
    ok = kqFontSpecToFont(spec, t.size, t.family, t.style, t.weight, t.underlined, t.face, t.systemFont);
    return t;
}

// What a failed split is expected to leave: empty size, underline, face and system font, and the
// new spellings of Swiss, normal style and normal weight. Unlike Values, the underline stays empty
// rather than false.
const Texts kDefaultTexts{"", "wxFONTFAMILY_SWISS", "wxFONTSTYLE_NORMAL", "wxFONTWEIGHT_NORMAL", "", "", ""};

// For failure messages: the toolkit asserts when it converts characters that
// are no Unicode scalar values, so everything but printable ASCII is escaped.
std::string Shown(const wxString& text)
{
    std::string shown;
    for (wxUniChar c : text)
    {
        const wxUint32 code = c.GetValue();
        if (code >= 0x20 && code < 0x7F)
            shown += static_cast<char>(code);
        else
            shown += "\\u{" + wxString::Format("%X", code).ToStdString() + "}";
    }
    return shown;
}

// Decodes the literal as UTF-8, so accented and CJK test texts do not depend on the current
// locale's conversion.
wxString Text(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

// The font that the "wxSYS_DEFAULT_GUI_FONT" prefix refers to, used to compute expected values.
wxFont GuiFont()
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

// Replaces the stock normal font (the base without a prefix) for one scope,
// so that values taken from the base differ from every fallback.
class DistinctStockNormalFont
{
public:
    // Saves the stock font before overwriting it and writes it back in the destructor, so the
    // change ends with the scope. Each replacement value differs from the matching fixed default.
    // The size is 13, not 10, the family Roman, not Swiss, the style italic, the weight bold, it
    // is underlined, and it has a face.
    DistinctStockNormalFont() : m_saved(*wxNORMAL_FONT)
    {
        Stock() = wxFont(13, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true, "DejaVu Serif");
    }
    ~DistinctStockNormalFont() { Stock() = m_saved; }

private:
    // wxNORMAL_FONT points to a const font, so the cast is needed to assign through it.
    static wxFont& Stock() { return *const_cast<wxFont*>(wxNORMAL_FONT); }
    wxFont m_saved;
};

} // namespace

TEST(FontSpec, SystemFontNamesAndTheirFonts)
{
    // The codes are the toolkit's wxSystemFont values. The loop casts each one back to get the
    // toolkit's font for comparison.
    const struct
    {
        const char* name;
        int code;
    } known[] = {
        {"wxSYS_OEM_FIXED_FONT", 10},      {"wxSYS_ANSI_FIXED_FONT", 11},  {"wxSYS_SYSTEM_FONT", 13},
        {"wxSYS_DEVICE_DEFAULT_FONT", 14}, {"wxSYS_DEFAULT_GUI_FONT", 17},
    };
    for (const auto& c : known)
    {
        SCOPED_TRACE(c.name);
        int code = 0;
        EXPECT_TRUE(kqCheckSystemFontName(c.name, &code));
        EXPECT_EQ(c.code, code);
        // The one-argument form only answers whether the name is known.
        EXPECT_TRUE(kqCheckSystemFontName(c.name));
        const wxFont font = kqSystemFontNameToFont(c.name);
        ASSERT_TRUE(font.IsOk());
        EXPECT_EQ(Attributes(wxSystemSettings::GetFont(static_cast<wxSystemFont>(c.code))), Attributes(font));
    }

    // Other toolkit system fonts, spellings and padding are not in the table.
    for (const char* name : {"wxSYS_ANSI_VAR_FONT", "wxSYS_SYSTEM_FIXED_FONT", "wxsys_default_gui_font",
                             " wxSYS_DEFAULT_GUI_FONT", "wxSYS_DEFAULT_GUI_FONT:", "17", ""})
    {
        SCOPED_TRACE(name);
        int code = 0;
        // Lookup is exact: case, padding and a trailing colon all make the name unknown. A
        // rejected name sets the code to -1, overwriting the 0 passed in.
        EXPECT_FALSE(kqCheckSystemFontName(name, &code));
        EXPECT_EQ(-1, code);
        EXPECT_FALSE(kqSystemFontNameToFont(name).IsOk());
    }
}

TEST(FontSpec, OldConstantNamesGetTheNewSpelling)
{
    using Convert = wxString (*)(const wxString&);
    // A leading lowercase "wx" becomes the function's own prefix: wxFONTFAMILY_, wxFONTSTYLE_ or
    // wxFONTWEIGHT_. The name is left alone if it already has that prefix or is an expression like
    // the ones below. Names not starting with "wx" pass through unchanged.
    const struct
    {
        Convert convert;
        const char* name;
        const char* expected;
    } cases[] = {
        {kqFontFamilyOldToNew, "wxSWISS", "wxFONTFAMILY_SWISS"},
        {kqFontFamilyOldToNew, "wxDEFAULT", "wxFONTFAMILY_DEFAULT"},
        {kqFontStyleOldToNew, "wxITALIC", "wxFONTSTYLE_ITALIC"},
        {kqFontStyleOldToNew, "wxNORMAL", "wxFONTSTYLE_NORMAL"},
        {kqFontWeightOldToNew, "wxBOLD", "wxFONTWEIGHT_BOLD"},
        {kqFontWeightOldToNew, "wxNORMAL", "wxFONTWEIGHT_NORMAL"},
        // Only the leading "wx" is replaced.
        {kqFontWeightOldToNew, "wxBOLDwx", "wxFONTWEIGHT_BOLDwx"},
        // Already new, an expression, no "wx" at the start, or empty: unchanged.
        {kqFontFamilyOldToNew, "wxFONTFAMILY_ROMAN", "wxFONTFAMILY_ROMAN"},
        {kqFontStyleOldToNew, "wxFONTSTYLE_SLANT", "wxFONTSTYLE_SLANT"},
        {kqFontWeightOldToNew, "wxFONTWEIGHT_LIGHT", "wxFONTWEIGHT_LIGHT"},
        {kqFontFamilyOldToNew, "wxFontFamily(72)", "wxFontFamily(72)"},
        {kqFontWeightOldToNew, "wxBOLD(", "wxBOLD("},
        {kqFontStyleOldToNew, "ITALIC", "ITALIC"},
        {kqFontFamilyOldToNew, "WXSWISS", "WXSWISS"},
        {kqFontFamilyOldToNew, "", ""},
        // Each function knows only its own new prefix.
        {kqFontFamilyOldToNew, "wxFONTSTYLE_ITALIC", "wxFONTFAMILY_FONTSTYLE_ITALIC"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wxString(c.expected), c.convert(c.name));
    }
}

// Cases whose values do not depend on any system font.
TEST(FontSpec, ParsesFixedValues)
{
    // Equal to the fixed defaults, the expected result of every failed parse.
    const Values defaults;
    auto with = [](int size, int family, int style, int weight, bool underlined, const wxString& face,
                   const wxString& systemFont = wxString()) {
        Values v;
        v.size = size;
        v.family = family;
        v.style = style;
        v.weight = weight;
        v.underlined = underlined;
        v.face = face;
        v.systemFont = systemFont;
        return v;
    };
    // 74, 90 and 400 are the toolkit's values for the Swiss family, normal style and normal
    // weight, so a lone size keeps every other fixed default.
    auto sized = [&](int size) {
        return with(size, 74, 90, 400, false, "");
    };

    // Fields are size, family, style, weight, underline and face, in that order, after an optional
    // "name:" prefix. A lone "0" or "-2" fails while "-1" succeeds, but inside a list any integer
    // size is kept and clamped to plus or minus kqMaxFontPointSize. Unknown family names give 70,
    // the default family, not Swiss. Unknown style, weight or underline texts give normal and
    // plain.
    const struct
    {
        wxString spec;
        bool ok;
        Values expected;
    } cases[] = {
        // Nothing, or a lone text that is not a size: false, with the defaults.
        {"", false, defaults},
        {"   ", false, defaults},
        {"0", false, defaults},
        {"-2", false, defaults},
        {"abc", false, defaults},
        {"12.5", false, defaults},
        {"12abc", false, defaults},
        {"default", false, defaults},
        {"wxSYS_ANSI_VAR_FONT", false, defaults},
        // A lone size: -1 or above 0, bounded.
        {"12", true, sized(12)},
        {" 12 ", true, sized(12)},
        {"+8", true, sized(8)},
        {"-1", true, sized(-1)},
        {"1000", true, sized(1000)},
        {"5000", true, sized(kqMaxFontPointSize)},
        {"99999999999999999999999", true, sized(kqMaxFontPointSize)},
        // Every field by position, old and new names, trimmed.
        {"14, wxROMAN, wxITALIC, wxBOLD, TRUE, DejaVu Serif", true, with(14, 72, 93, 700, true, "DejaVu Serif")},
        {"14,wxFONTFAMILY_MODERN,wxFONTSTYLE_SLANT,wxFONTWEIGHT_LIGHT,Yes,DejaVu Sans Mono", true,
         with(14, 75, 94, 300, true, "DejaVu Sans Mono")},
        {"  16 ,  wxSCRIPT ,wxNORMAL,  wxNORMAL , no ,  Face Name  ", true, with(16, 73, 90, 400, false, "Face Name")},
        {"9, wxDECORATIVE", true, with(9, 71, 90, 400, false, "")},
        {"9, wxSWISS, wxSLANT", true, with(9, 74, 94, 400, false, "")},
        // Names the writer produces read back.
        {"9, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_SEMIBOLD", true, with(9, 76, 90, 600, false, "")},
        {"9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_THIN", true, with(9, 70, 90, 100, false, "")},
        {"9, wxSWISS, wxNORMAL, wxFONTWEIGHT_EXTRAHEAVY", true, with(9, 74, 90, 1000, false, "")},
        // Unknown names: default family, normal style and weight, plain.
        {"12, wxBOLD", true, with(12, 70, 90, 400, false, "")},
        {"12, Swiss, italic, bold, maybe", true, with(12, 70, 90, 400, false, "")},
        {"12, wxFONTFAMILY_swiss, wxFONTSTYLE_OBLIQUE, wxFONTWEIGHT_BOLDER", true, with(12, 70, 90, 400, false, "")},
        {"12, wxSWISS, wxNORMAL, wxNORMAL, 1", true, with(12, 74, 90, 400, true, "")},
        // Empty fields are absent ones.
        {"12,,,,,", true, sized(12)},
        {",wxROMAN", true, with(10, 72, 90, 400, false, "")},
        {",,,,,", true, defaults},
        // Sizes that are no integers give the default; others are bounded.
        {"junk, wxROMAN", true, with(10, 72, 90, 400, false, "")},
        {"12.5, wxROMAN", true, with(10, 72, 90, 400, false, "")},
        {"1e3, wxROMAN", true, with(10, 72, 90, 400, false, "")},
        {"-7, wxROMAN", true, with(-7, 72, 90, 400, false, "")},
        {"99999999999, wxROMAN", true, with(kqMaxFontPointSize, 72, 90, 400, false, "")},
        {"-99999999999, wxROMAN", true, with(-kqMaxFontPointSize, 72, 90, 400, false, "")},
        // "*" is only relative to a system font.
        {"*1.5, wxROMAN", true, with(10, 72, 90, 400, false, "")},
        // A prefix that is no system font name is dropped.
        {"NotAFont:12, wxROMAN, wxITALIC", true, with(12, 72, 93, 400, false, "")},
        {"wxSYS_ANSI_VAR_FONT:12", true, sized(12)},
        {":12", true, sized(12)},
        {"wxSYS_DEFAULT_GUI_FONT:", true, with(10, 74, 90, 400, false, "", "wxSYS_DEFAULT_GUI_FONT")},
        {" wxSYS_SYSTEM_FONT :12, wxROMAN", true, with(12, 72, 90, 400, false, "", "wxSYS_SYSTEM_FONT")},
        // The face is all after the fifth comma, ":" included.
        {"12, wxSWISS, wxNORMAL, wxNORMAL, false, DejaVu Sans, Sans", true,
         with(12, 74, 90, 400, false, "DejaVu Sans, Sans")},
        {"12, wxSWISS, wxNORMAL, wxNORMAL, false, Foo:Bar", true, with(12, 74, 90, 400, false, "Foo:Bar")},
        {Text("12, , , , , Ünïcødé 字体"), true, with(12, 74, 90, 400, false, Text("Ünïcødé 字体"))},
        {"12, , , , , A\tB\x01"
         "C",
         true, with(12, 74, 90, 400, false, "ABC")},
        // Dropped characters at the end leave no blank behind.
        {"12, , , , , Sans, \x01", true, with(12, 74, 90, 400, false, "Sans,")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Shown(c.spec));
        // Seeded with the opposite of the expected flag, so a call that never writes ok fails the
        // check.
        bool ok = !c.ok;
        const Values parsed = Parse(c.spec, ok);
        EXPECT_EQ(c.ok, ok);
        EXPECT_EQ(c.expected, parsed);
    }
}

// "default", "*" factors and lone system font names take their values from
// the base font, whatever this machine's system fonts are.
TEST(FontSpec, ParsesValuesRelativeToTheBaseFont)
{
    // Without a prefix, "default" draws on the stock normal font, replaced here for the test's
    // scope. With a prefix, it draws on that system font.
    const DistinctStockNormalFont distinct;
    const wxFont gui = GuiFont();
    const wxFont normal = *wxNORMAL_FONT;
    ASSERT_TRUE(gui.IsOk());
    ASSERT_EQ("DejaVu Serif", normal.GetFaceName());
    const int guiSize = gui.GetPointSize();
    ASSERT_GT(guiSize, 1);
    const wxString guiName = "wxSYS_DEFAULT_GUI_FONT";

    // For example, a 9-point GUI font gives 9 * 1.5 = 13.5, truncated to 13. Family, style and
    // face come from the GUI font; weight and underline come from the fields.
    Values scaledBold = ValuesOf(gui, guiName);
    scaledBold.size = static_cast<int>(guiSize * 1.5);
    scaledBold.weight = wxFONTWEIGHT_BOLD;
    scaledBold.underlined = false;

    // Every "default" without a prefix takes the replaced stock font's value: 13 points, Roman,
    // italic, bold, underlined, DejaVu Serif. No system font is named.
    Values allDefault = ValuesOf(normal, "");
    Values mostlyDefault = allDefault;
    mostlyDefault.size = 12;
    // "wxLIGHT" is the old spelling, and "Default" shows that the underline field ignores case.
    mostlyDefault.weight = wxFONTWEIGHT_LIGHT;

    Values italicDefaults = ValuesOf(gui, guiName);
    italicDefaults.size = 11;
    italicDefaults.style = wxFONTSTYLE_ITALIC;
    italicDefaults.weight = wxFONTWEIGHT_LIGHT;

    // Only the face comes from the base. The \x01 is dropped, leaving "default", and every other
    // field keeps its fixed default.
    Values baseFace;
    baseFace.size = 12;
    baseFace.face = normal.GetFaceName();

    // A prefix alone sets only the size and the name. Family, style, weight, underline and face
    // stay at their fixed defaults.
    auto sizedOnGui = [&](int size) {
        Values v;
        v.size = size;
        v.systemFont = guiName;
        return v;
    };

    // "*0.1" truncates toward zero, "*-2" keeps the sign and "*1e308" is clamped. Factors that are
    // absent, not numbers, beyond the range of a double (1e999) or malformed give size 10 instead
    // of failing.
    const struct
    {
        wxString spec;
        Values expected;
    } cases[] = {
        {guiName, ValuesOf(gui, guiName)},
        {" wxSYS_SYSTEM_FONT ", ValuesOf(wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT), "wxSYS_SYSTEM_FONT")},
        {"wxSYS_DEFAULT_GUI_FONT:*1.5, default, default, wxBOLD, false, default", scaledBold},
        {"default, default, default, default, default, default", allDefault},
        {"12, default, default, wxLIGHT, Default, default", mostlyDefault},
        {"12, , , , , default\x01", baseFace},
        {"wxSYS_DEFAULT_GUI_FONT:11, default, wxITALIC, wxLIGHT, DEFAULT, default", italicDefaults},
        // Absent fields keep the fixed defaults even after a prefix.
        {"wxSYS_DEFAULT_GUI_FONT:default", sizedOnGui(guiSize)},
        {"wxSYS_DEFAULT_GUI_FONT:*2", sizedOnGui(2 * guiSize)},
        {"wxSYS_DEFAULT_GUI_FONT:* 2 ", sizedOnGui(2 * guiSize)},
        {"wxSYS_DEFAULT_GUI_FONT:*0.1", sizedOnGui(static_cast<int>(guiSize * 0.1))},
        {"wxSYS_DEFAULT_GUI_FONT:*-2", sizedOnGui(-2 * guiSize)},
        {"wxSYS_DEFAULT_GUI_FONT:*1e308", sizedOnGui(kqMaxFontPointSize)},
        // Factors that are no finite numbers give the default size.
        {"wxSYS_DEFAULT_GUI_FONT:*", sizedOnGui(10)},
        {"wxSYS_DEFAULT_GUI_FONT:*abc", sizedOnGui(10)},
        {"wxSYS_DEFAULT_GUI_FONT:*1e999", sizedOnGui(10)},
        {"wxSYS_DEFAULT_GUI_FONT:*inf", sizedOnGui(10)},
        {"wxSYS_DEFAULT_GUI_FONT:*nan", sizedOnGui(10)},
        {"wxSYS_DEFAULT_GUI_FONT:*1.5.2", sizedOnGui(10)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Shown(c.spec));
        // Every case here is a valid specification.
        bool ok = false;
        EXPECT_EQ(c.expected, Parse(c.spec, ok));
        EXPECT_TRUE(ok);
    }
}

TEST(FontSpec, SplitsIntoTexts)
{
    auto texts = [](const char* size, const char* family, const char* style, const char* weight, const char* underlined,
                    const wxString& face, const char* systemFont = "") {
        return Texts{size, family, style, weight, underlined, face, systemFont};
    };
    Texts lone12 = kDefaultTexts;
    lone12.size = "12";

    // Old names come back in the new spelling and underline texts are lowercased, so "YES" becomes
    // "yes". "default" and "*1.5" stay as written, absent fields take kDefaultTexts, and an
    // unknown prefix is dropped. A lone system font name gives "default" for all six fields.
    const struct
    {
        wxString spec;
        bool ok;
        Texts expected;
    } cases[] = {
        {"", false, kDefaultTexts},
        {"0", false, kDefaultTexts},
        {"-5", false, kDefaultTexts},
        {"abc", false, kDefaultTexts},
        {"12", true, lone12},
        {"-1", true, texts("-1", "wxFONTFAMILY_SWISS", "wxFONTSTYLE_NORMAL", "wxFONTWEIGHT_NORMAL", "", "")},
        {"wxSYS_DEFAULT_GUI_FONT", true,
         texts("default", "default", "default", "default", "default", "default", "wxSYS_DEFAULT_GUI_FONT")},
        {"wxSYS_SYSTEM_FONT: default , wxROMAN, wxITALIC, wxBOLD, YES, default", true,
         texts("default", "wxFONTFAMILY_ROMAN", "wxFONTSTYLE_ITALIC", "wxFONTWEIGHT_BOLD", "yes", "default",
               "wxSYS_SYSTEM_FONT")},
        {"wxSYS_DEFAULT_GUI_FONT:*1.5, default, default, wxBOLD, False, default", true,
         texts("*1.5", "default", "default", "wxFONTWEIGHT_BOLD", "false", "default", "wxSYS_DEFAULT_GUI_FONT")},
        // Texts are not looked up: unknown names and expressions pass.
        {"NotAFont:12, wxFontFamily(72), slanted, wxHEAVY, TRUE, Nowhere Sans", true,
         texts("12", "wxFontFamily(72)", "slanted", "wxFONTWEIGHT_HEAVY", "true", "Nowhere Sans")},
        {"junk, swiss", true, texts("junk", "swiss", "wxFONTSTYLE_NORMAL", "wxFONTWEIGHT_NORMAL", "", "")},
        {"12,,,,,", true, lone12},
        {"12, wxSWISS, wxNORMAL, wxNORMAL, false, DejaVu Sans, Sans", true,
         texts("12", "wxFONTFAMILY_SWISS", "wxFONTSTYLE_NORMAL", "wxFONTWEIGHT_NORMAL", "false", "DejaVu Sans, Sans")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Shown(c.spec));
        bool ok = !c.ok;
        const Texts split = Split(c.spec, ok);
        EXPECT_EQ(c.ok, ok);
        EXPECT_EQ(c.expected, split);
    }
}

TEST(FontSpec, MakesFontsWithTheParsedValues)
{
    Values serif;
    serif.size = 14;
    serif.family = wxFONTFAMILY_ROMAN; // as the toolkit classifies DejaVu Serif
    serif.style = wxFONTSTYLE_ITALIC;
    serif.weight = wxFONTWEIGHT_BOLD;
    serif.underlined = true;
    serif.face = "DejaVu Serif";

    wxFont font;
    // This overload builds the font itself and reports whether the specification was valid.
    ASSERT_TRUE(kqFontSpecToFont("14, wxROMAN, wxITALIC, wxBOLD, true, DejaVu Serif", font));
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(serif, Attributes(font));

    const wxFont gui = GuiFont();
    ASSERT_TRUE(kqFontSpecToFont("wxSYS_DEFAULT_GUI_FONT:*1.5, default, default, wxBOLD, false, default", font));
    // The size is the truncated product, as with the parsed values.
    EXPECT_EQ(static_cast<int>(gui.GetPointSize() * 1.5), font.GetPointSize());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, font.GetWeight());
    EXPECT_EQ(gui.GetFamily(), font.GetFamily());
    EXPECT_EQ(gui.GetFaceName(), font.GetFaceName());
    EXPECT_FALSE(font.GetUnderlined());

    ASSERT_TRUE(kqFontSpecToFont("wxSYS_DEFAULT_GUI_FONT", font));
    EXPECT_EQ(Attributes(gui), Attributes(font));

    // The face comes from the fields alone when the prefix is unknown.
    ASSERT_TRUE(kqFontSpecToFont("NoSuchSystemFont:13, wxSWISS, wxNORMAL, wxNORMAL, false, DejaVu Sans Mono", font));
    EXPECT_EQ(13, font.GetPointSize());
    EXPECT_EQ("DejaVu Sans Mono", font.GetFaceName());
}

// The toolkit's font list would hand back any cached font of that size for
// a font specification without a face.
TEST(FontSpec, AFontDoesNotDependOnFontsMadeBefore)
{
    wxFont dejaVu;
    // A 12-point DejaVu Sans font is made first, so a later faceless 12-point request could be
    // served from it.
    ASSERT_TRUE(kqFontSpecToFont("12, wxSWISS, wxNORMAL, wxNORMAL, false, DejaVu Sans", dejaVu));
    wxFont font;
    ASSERT_TRUE(kqFontSpecToFont("12, wxSWISS", font));
    // The expected font is built directly with no face, so its face is whatever the toolkit picks
    // for Swiss at 12 points.
    EXPECT_EQ(Attributes(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL)), Attributes(font));
}

TEST(FontSpec, SizesOfZeroOrLessMakeTenPointFontsAndHugeOnesAreBounded)
{
    // "-1" and any size of zero or less, including negative or non-finite products, make a
    // 10-point font, although parsing alone keeps -1 and negative sizes. Large sizes and products
    // are clamped to kqMaxFontPointSize.
    const struct
    {
        const char* spec;
        int size;
    } cases[] = {
        {"-1", 10},
        {"0, wxSWISS", 10},
        {"-7, wxSWISS", 10},
        {"wxSYS_DEFAULT_GUI_FONT:*0", 10},
        {"wxSYS_DEFAULT_GUI_FONT:*-2", 10},
        {"wxSYS_DEFAULT_GUI_FONT:*1e999", 10},
        {"99999999999", kqMaxFontPointSize},
        {"3000000, wxSWISS", kqMaxFontPointSize},
        {"wxSYS_DEFAULT_GUI_FONT:*1e308", kqMaxFontPointSize},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.spec);
        wxFont font;
        ASSERT_TRUE(kqFontSpecToFont(c.spec, font));
        ASSERT_TRUE(font.IsOk());
        EXPECT_EQ(c.size, font.GetPointSize());
    }
}

// Text from outside: never a toolkit assertion (which fails the test), never
// an invalid font reported as valid, and a failure leaves the font alone.
TEST(FontSpec, HostileTextGivesAValidFontOrLeavesTheFontAlone)
{
    // Appends a lone surrogate, a value beyond U+10FFFF and a NUL between the "A" and "B" of the
    // face.
    wxString badFace = "12, wxSWISS, wxNORMAL, wxNORMAL, false, A";
    badFace += wxUniChar(0xD800);
    badFace += wxUniChar(0x110000);
    badFace += wxUniChar(0);
    badFace += "B";

    // These fail: empty or blank text, zero, negative lone sizes other than -1, non-ASCII digits
    // and a lone "*". These succeed: any comma list however empty, stray colons, extreme factors
    // and sizes, numbers in name fields, and long or unconvertible faces.
    const struct
    {
        wxString spec;
        bool ok;
    } cases[] = {
        {"", false},
        {" ", false},
        {"0", false},
        {"-2147483648", false},
        {"nonsense", false},
        {Text("１２"), false},
        {",", true},
        {",,,,,,,,,,,,", true},
        {":::", true},
        {"::12", true},
        {"*", false},
        {"wxSYS_DEFAULT_GUI_FONT:*-1e308", true},
        {"wxSYS_DEFAULT_GUI_FONT:*0x1p30", true},
        {"2147483647, wxSWISS", true},
        {"-2147483649, wxSWISS", true},
        {"12, 99, 99, 99, 99, 99", true},
        {Text("12, wxSWISS, wxNORMAL, wxNORMAL, false, Ünïcødé 字体 🙂"), true},
        {"12, wxSWISS, wxNORMAL, wxNORMAL, false, " + wxString('x', 10000), true},
        {badFace, true},
    };
    // A 7-point DejaVu Serif font, so a failed call that changed it would be seen.
    const wxFont before(wxFontInfo(7).FaceName("DejaVu Serif"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Shown(c.spec));
        // Each case starts from a fresh copy of it.
        wxFont font = before;
        EXPECT_EQ(c.ok, kqFontSpecToFont(c.spec, font));
        ASSERT_TRUE(font.IsOk());
        if (c.ok)
        {
            EXPECT_GE(font.GetPointSize(), 1);
            EXPECT_LE(font.GetPointSize(), kqMaxFontPointSize);
        }
        else
        {
            // On failure the font must keep every attribute it had.
            EXPECT_EQ(Attributes(before), Attributes(font));
        }
    }

    // Characters the toolkit cannot convert are dropped from the face.
    wxFont font;
    ASSERT_TRUE(kqFontSpecToFont(badFace, font));
    // Only "A" and "B" survive in the face.
    EXPECT_EQ("AB", font.GetFaceName());
}

// Bytes as the fuzz target passes them on: Latin-1 when they are no UTF-8.
template <size_t N>
wxString Bytes(const char (&bytes)[N])
{
    // N - 1 leaves out the literal's terminating NUL while keeping embedded NULs, since the length
    // is passed explicitly.
    return wxString::From8BitData(bytes, N - 1);
}

TEST(FontSpec, FontsFromHostileTextReadBackFromTheirWrittenForm)
{
    // After dropped characters and trimming change the face, the written form must still read back
    // to the same font.
    const wxString cases[] = {
        // Found by fuzzing: the face ended in ", " once the NULs were gone.
        Bytes("S,\000R def\000Rlt, wault, w DEFAULT, DejaVu Jans, San\010\000\000\000\000\000\000\000s\000\000"
              "\000\376\377\000\000\000t, \000\000\000\000\000\000\000\000\000\000\000\000\000"),
        Bytes("12, , , , , default\000"),
        Bytes("12, , , , , \001 Sans \002"),
        "12, wxSWISS, wxNORMAL, wxNORMAL, false, DejaVu Sans, , ,",
        "wxSYS_DEFAULT_GUI_FONT:*0.5, wxTELETYPE, wxSLANT, wxFONTWEIGHT_EXTRABOLD, yes, :",
    };
    for (const wxString& spec : cases)
    {
        SCOPED_TRACE(Shown(spec));
        wxFont font;
        ASSERT_TRUE(kqFontSpecToFont(spec, font));
        wxString written;
        ASSERT_TRUE(kqFontToFontSpec(font, written));
        SCOPED_TRACE(Shown(written));
        wxFont reread;
        ASSERT_TRUE(kqFontSpecToFont(written, reread));
        // Compared by attributes, since the written text may differ from the input specification.
        EXPECT_EQ(Attributes(font), Attributes(reread));
    }
}

TEST(FontSpec, WritesTheToolkitsNamesAndTheFace)
{
    // The writer uses the new spellings, lowercase true or false, and the face after the fifth
    // comma, unquoted.
    const struct
    {
        wxFont font;
        const char* expected;
    } cases[] = {
        {wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "DejaVu Sans"),
         "12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, DejaVu Sans"},
        {wxFont(14, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_LIGHT, true, "DejaVu Serif"),
         "14, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_LIGHT, true, DejaVu Serif"},
        {wxFont(9, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_SLANT, wxFONTWEIGHT_SEMIBOLD, false, "DejaVu Sans Mono"),
         "9, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_SLANT, wxFONTWEIGHT_SEMIBOLD, false, DejaVu Sans Mono"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        wxString spec;
        EXPECT_TRUE(kqFontToFontSpec(c.font, spec));
        EXPECT_EQ(wxString(c.expected), spec);
    }

    // A bold Swiss font without a face: the face the toolkit chose is written.
    const wxFont swiss(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    wxString spec;
    ASSERT_TRUE(kqFontToFontSpec(swiss, spec));
    EXPECT_EQ("12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, " + swiss.GetFaceName(), spec);

    // Seeded so that a failed write can be seen emptying the output.
    spec = "stale";
    // A default-constructed wxFont is not valid, so there is nothing to write.
    EXPECT_FALSE(kqFontToFontSpec(wxFont(), spec));
    EXPECT_TRUE(spec.empty());
}

TEST(FontSpec, FontsSurviveARoundTripThroughTheirFontSpec)
{
    // Includes faceless fonts, a face holding a comma and two system fonts. A face after the fifth
    // comma is read back whole.
    std::vector<wxFont> fonts = {
        wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD),
        wxFont(14, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_LIGHT, true),
        wxFont(9, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_SLANT, wxFONTWEIGHT_NORMAL),
        wxFont(11, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_SEMIBOLD, false, "DejaVu Serif"),
        wxFont(30, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_THIN, true, "DejaVu Sans Mono"),
        wxFont(7, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_HEAVY, false, "DejaVu Sans"),
        wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "DejaVu Serif, Sans"),
        GuiFont(),
        wxSystemSettings::GetFont(wxSYS_ANSI_FIXED_FONT),
    };
    for (const wxFont& font : fonts)
    {
        ASSERT_TRUE(font.IsOk());
        wxString spec;
        ASSERT_TRUE(kqFontToFontSpec(font, spec));
        SCOPED_TRACE(spec.utf8_string());

        wxFont read;
        ASSERT_TRUE(kqFontSpecToFont(spec, read));
        EXPECT_EQ(Attributes(font), Attributes(read));

        wxString again;
        ASSERT_TRUE(kqFontToFontSpec(read, again));
        // A second write must produce exactly the text of the first, so one round trip reaches a
        // fixed point.
        EXPECT_EQ(spec, again);
    }
}

TEST(FontSpec, GeneratesCode)
{
    // The common start of every expression expected for the GUI font prefix.
    const wxString gui = "wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).";
    // Text that is not a specification gives "wxFont()". Absent family, style and weight come out
    // as the default family and normal style and weight. An absent size becomes -1, and a size of
    // 0 in a list becomes the stock normal font's size. "default" fields become calls on the
    // prefixed system font or on wxNORMAL_FONT, and factors become int(...*factor). The face
    // becomes a wxT literal with quotes and backslashes escaped and tabs dropped.
    const struct
    {
        wxString spec;
        wxString code;
    } cases[] = {
        {"", "wxFont()"},
        {"  ", "wxFont()"},
        // Not a font specification either.
        {"0", "wxFont()"},
        {"abc", "wxFont()"},
        {"12", "wxFont(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxT(\"\"))"},
        {"-1", "wxFont(-1, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxT(\"\"))"},
        {"wxSYS_DEFAULT_GUI_FONT", "wxFont(" + gui + "GetPointSize(), " + gui + "GetFamily(), " + gui + "GetStyle(), " +
                                       gui + "GetWeight(), " + gui + "GetUnderlined(), " + gui + "GetFaceName())"},
        {"wxSYS_DEFAULT_GUI_FONT:*1.5, default, default, wxBOLD, false, default",
         "wxFont(int(" + gui + "GetPointSize()*1.5), " + gui + "GetFamily(), " + gui +
             "GetStyle(), wxFONTWEIGHT_BOLD, false, " + gui + "GetFaceName())"},
        {"wxSYS_ANSI_FIXED_FONT: * 2 ",
         "wxFont(int(wxSystemSettings::GetFont(wxSYS_ANSI_FIXED_FONT).GetPointSize()*2), wxFONTFAMILY_DEFAULT, "
         "wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxT(\"\"))"},
        {"14, wxROMAN, wxITALIC, wxBOLD, TRUE, DejaVu Serif",
         "wxFont(14, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true, wxT(\"DejaVu Serif\"))"},
        {"default, default, default, default, default, default",
         "wxFont(wxNORMAL_FONT->GetPointSize(), wxNORMAL_FONT->GetFamily(), wxNORMAL_FONT->GetStyle(), "
         "wxNORMAL_FONT->GetWeight(), wxNORMAL_FONT->GetUnderlined(), wxNORMAL_FONT->GetFaceName())"},
        {"0, wxSWISS, , , yes",
         "wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, true, "
         "wxT(\"\"))"},
        {", wxMODERN, wxSLANT, wxLIGHT, 1, DejaVu Sans Mono",
         "wxFont(-1, wxFONTFAMILY_MODERN, wxFONTSTYLE_SLANT, wxFONTWEIGHT_LIGHT, true, wxT(\"DejaVu Sans Mono\"))"},
        {"NotAFont:12, , , , no, DejaVu Sans, Sans",
         "wxFont(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxT(\"DejaVu Sans, "
         "Sans\"))"},
        // The face is a string literal whatever it holds.
        {"12, wxSWISS, wxNORMAL, wxNORMAL, false, My \"Quoted\" \\Face",
         "wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "
         "wxT(\"My \\\"Quoted\\\" \\\\Face\"))"},
        {Text("12, , , , , Ünïcødé\t字体"),
         Text("wxFont(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "
              "wxT(\"Ünïcødé字体\"))")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Shown(c.spec));
        EXPECT_EQ(c.code, kqFontSpecToCode(c.spec));
    }
}
