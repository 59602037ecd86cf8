/*
 * Converts between wxFont and a text font specification of up to six comma-separated fields (size,
 * family, style, weight, underlined, face), which may instead be a lone size or system font name,
 * or carry a system font name before a colon. LayOut cuts every specification the same way; the
 * numeric and wxFont overloads of kqFontSpecToFont resolve the fields into values, while SplitSpec
 * keeps them as text for the string overload and for kqFontSpecToCode, which builds a C++ wxFont
 * expression. Fields reading "default" come from a base font: the named system font, else
 * wxNORMAL_FONT.
 */
#include "datautils/fontspec.h"

#include <cmath>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/settings.h>

namespace {

// Pairs a symbol as written in a specification or in generated code with its toolkit value; the
// tables are searched in order.
struct NamedValue
{
    const char* name;
    int value;
};

const NamedValue kSystemFonts[] = {
    {"wxSYS_OEM_FIXED_FONT", wxSYS_OEM_FIXED_FONT},     {"wxSYS_ANSI_FIXED_FONT", wxSYS_ANSI_FIXED_FONT},
    {"wxSYS_SYSTEM_FONT", wxSYS_SYSTEM_FONT},           {"wxSYS_DEVICE_DEFAULT_FONT", wxSYS_DEVICE_DEFAULT_FONT},
    {"wxSYS_DEFAULT_GUI_FONT", wxSYS_DEFAULT_GUI_FONT},
};

// New spellings only: old ones are converted before the look-up. Teletype and
// the weights beyond light and bold are here because kqFontToFontSpec writes
// them, and what it writes must read back as the same font.
const NamedValue kFamilies[] = {
    {"wxFONTFAMILY_DEFAULT", wxFONTFAMILY_DEFAULT},   {"wxFONTFAMILY_DECORATIVE", wxFONTFAMILY_DECORATIVE},
    {"wxFONTFAMILY_ROMAN", wxFONTFAMILY_ROMAN},       {"wxFONTFAMILY_SCRIPT", wxFONTFAMILY_SCRIPT},
    {"wxFONTFAMILY_SWISS", wxFONTFAMILY_SWISS},       {"wxFONTFAMILY_MODERN", wxFONTFAMILY_MODERN},
    {"wxFONTFAMILY_TELETYPE", wxFONTFAMILY_TELETYPE},
};

// An unknown style name reads as normal, and a style value missing here is written as
// wxFONTSTYLE_NORMAL; weights below behave the same with wxFONTWEIGHT_NORMAL.
const NamedValue kStyles[] = {
    {"wxFONTSTYLE_NORMAL", wxFONTSTYLE_NORMAL},
    {"wxFONTSTYLE_ITALIC", wxFONTSTYLE_ITALIC},
    {"wxFONTSTYLE_SLANT", wxFONTSTYLE_SLANT},
};

const NamedValue kWeights[] = {
    {"wxFONTWEIGHT_THIN", wxFONTWEIGHT_THIN},     {"wxFONTWEIGHT_EXTRALIGHT", wxFONTWEIGHT_EXTRALIGHT},
    {"wxFONTWEIGHT_LIGHT", wxFONTWEIGHT_LIGHT},   {"wxFONTWEIGHT_NORMAL", wxFONTWEIGHT_NORMAL},
    {"wxFONTWEIGHT_MEDIUM", wxFONTWEIGHT_MEDIUM}, {"wxFONTWEIGHT_SEMIBOLD", wxFONTWEIGHT_SEMIBOLD},
    {"wxFONTWEIGHT_BOLD", wxFONTWEIGHT_BOLD},     {"wxFONTWEIGHT_EXTRABOLD", wxFONTWEIGHT_EXTRABOLD},
    {"wxFONTWEIGHT_HEAVY", wxFONTWEIGHT_HEAVY},   {"wxFONTWEIGHT_EXTRAHEAVY", wxFONTWEIGHT_EXTRAHEAVY},
};

// Used for an absent or unreadable size, and by the wxFont overload for a size that comes out zero
// or negative.
const int kDefaultSize = 10;
// A field equal to this takes its value from the base font; the match is case-sensitive except for
// the underlined field, which is lower-cased first.
const char* const kDefault = "default";

template <size_t N>
bool FindValue(const NamedValue (&table)[N], const wxString& name, int& value)
{
    for (const NamedValue& entry : table)
        if (name == entry.name)
        {
            value = entry.value;
            return true;
        }
    return false;
}

template <size_t N>
wxString FindName(const NamedValue (&table)[N], int value, const char* fallback)
{
    for (const NamedValue& entry : table)
        if (entry.value == value)
            return entry.name;
    return fallback;
}

wxString Trimmed(wxString text)
{
    text.Trim(true);
    text.Trim(false);
    return text;
}

// Replaces the leading "wx" with the prefix and an underscore, so "wxSWISS" becomes
// "wxFONTFAMILY_SWISS". Text holding "(", not starting with "wx" (such as "default"), or already
// holding the prefix passes through unchanged.
wxString OldToNew(const wxString& name, const wxString& newPrefix)
{
    if (name.Contains(wxS("(")) || !name.StartsWith(wxS("wx")) || name.Contains(newPrefix))
        return name;
    return newPrefix + wxS("_") + name.Mid(2);
}

// The toolkit asserts when it converts characters that are no Unicode scalar
// values, and a NUL would silently cut the name short. Trimmed afterwards, so
// that the name reads back the same once written.
wxString SanitisedFaceName(const wxString& face)
{
    wxString result;
    for (wxUniChar c : face)
    {
        const wxUint32 code = c.GetValue();
        if (code < 0x20 || code == 0x7F || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            continue;
        result += c;
    }
    return Trimmed(result);
}

int BoundedSize(double size)
{
    if (size > kqMaxFontPointSize)
        return kqMaxFontPointSize;
    if (size < -kqMaxFontPointSize)
        return -kqMaxFontPointSize;
    return static_cast<int>(size); // truncates towards zero
}

// Digits with an optional sign; values far out of range saturate instead of
// failing, so "99999999999" is a huge size rather than no size.
bool ReadInteger(const wxString& text, int& value)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.length() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.length())
        return false;
    long magnitude = 0;
    for (; i < text.length(); ++i)
    {
        const wxUniChar c = text[i];
        if (c < '0' || c > '9')
            return false;
        // Once the magnitude passes the limit no more digits are added, so it stays below ten
        // times the limit plus ten however long the text is; BoundedSize then clamps it.
        if (magnitude <= kqMaxFontPointSize)
            magnitude = magnitude * 10 + (c.GetValue() - '0');
    }
    value = BoundedSize(negative ? -magnitude : magnitude);
    return true;
}

// The factor of a "*" size: a finite decimal number, with a second try for
// decimal-comma locales.
bool ReadFactor(wxString text, double& factor)
{
    text = Trimmed(text);
    double read = 0;
    if (!text.ToCDouble(&read))
    {
        text.Replace(wxS("."), wxS(","));
        if (!text.ToDouble(&read))
            return false;
    }
    // NaN would pass both comparisons in BoundedSize without being clamped.
    if (!std::isfinite(read))
        return false;
    factor = read;
    return true;
}

// Values for fields a specification leaves out: size 10, Swiss, normal style and weight, not
// underlined, no face.
struct FontValues
{
    int pointSize = kDefaultSize;
    int family = wxFONTFAMILY_SWISS;
    int style = wxFONTSTYLE_NORMAL;
    int weight = wxFONTWEIGHT_NORMAL;
    bool underlined = false;
    wxString faceName;
};

// An invalid font gives the defaults; size bounding and face sanitising make base-font values obey
// the same limits as parsed ones.
FontValues ValuesOf(const wxFont& font)
{
    FontValues values;
    if (font.IsOk())
    {
        values.pointSize = BoundedSize(font.GetPointSize());
        values.family = font.GetFamily();
        values.style = font.GetStyle();
        values.weight = font.GetWeight();
        values.underlined = font.GetUnderlined();
        values.faceName = SanitisedFaceName(font.GetFaceName());
    }
    return values;
}

// A font specification cut into its parts. Fields are trimmed; an empty field
// counts as absent.
struct Layout
{
    // Set when the specification holds neither "," nor ":"; only loneText is then filled,
    // otherwise fields holds one to six entries.
    bool lone = false;
    wxString loneText;
    wxString prefix;
    std::vector<wxString> fields;

    wxString Field(size_t index) const { return index < fields.size() ? fields[index] : wxString(); }
};

// Returns false only for a blank specification. "wxSYS_SYSTEM_FONT: *1.5, default, , wxBOLD" gives
// that prefix and the fields "*1.5", "default", "" and "wxBOLD"; "wxSYS_SYSTEM_FONT:" alone is not
// lone and gives the prefix and one empty field.
bool LayOut(const wxString& spec, Layout& layout)
{
    const wxString text = Trimmed(spec);
    if (text.empty())
        return false;

    const size_t comma = text.find(',');
    const size_t colon = text.find(':');
    if (comma == wxString::npos && colon == wxString::npos)
    {
        layout.lone = true;
        layout.loneText = text;
        return true;
    }

    // A ":" after a "," belongs to the face name: no prefix holds a comma.
    wxString rest = text;
    if (colon != wxString::npos && (comma == wxString::npos || colon < comma))
    {
        layout.prefix = Trimmed(text.Left(colon));
        rest = text.Mid(colon + 1);
    }

    // The sixth field takes everything left, commas included, so that a face
    // list ("DejaVu Sans, Sans") reads back whole.
    while (layout.fields.size() < 5)
    {
        const size_t next = rest.find(',');
        if (next == wxString::npos)
            break;
        layout.fields.push_back(Trimmed(rest.Left(next)));
        rest = rest.Mid(next + 1);
    }
    // Always reached, so "a,b,c,d,e,f,g" gives five single fields and a sixth "f,g".
    layout.fields.push_back(Trimmed(rest));
    return true;
}

// A lone text that is a size: -1 (the toolkit's default size) or above 0.
bool ReadLoneSize(const wxString& text, int& size)
{
    int value = 0;
    if (!ReadInteger(text, value) || (value != -1 && value <= 0))
        return false;
    size = value;
    return true;
}

bool IsUnderlinedText(const wxString& lowerCaseText)
{
    return lowerCaseText == wxS("true") || lowerCaseText == wxS("yes") || lowerCaseText == wxS("1");
}

// Family, style and weight are only converted to the new spelling, never looked up; an empty one
// keeps the given default. A prefix that is not a known system font name is dropped and parsing
// goes on. Returns false for a blank specification or a lone text that is neither a system font
// name nor a valid size.
bool SplitSpec(const wxString& spec, const wxString& defaultFamily, const wxString& defaultStyle,
               const wxString& defaultWeight, wxString& pointSize, wxString& family, wxString& style, wxString& weight,
               wxString& underlined, wxString& faceName, wxString& systemFontName)
{
    pointSize.clear();
    family = defaultFamily;
    style = defaultStyle;
    weight = defaultWeight;
    underlined.clear();
    faceName.clear();
    systemFontName.clear();

    Layout layout;
    if (!LayOut(spec, layout))
        return false;

    if (layout.lone)
    {
        if (kqCheckSystemFontName(layout.loneText))
        {
            // Every part reads "default", so generated code takes all of them from the system
            // font.
            pointSize = family = style = weight = underlined = faceName = kDefault;
            systemFontName = layout.loneText;
            return true;
        }
        int size = 0;
        if (!ReadLoneSize(layout.loneText, size))
            return false;
        // Kept as written, so "+12" or "-1" passes through unchanged; the other parts keep their
        // defaults.
        pointSize = layout.loneText;
        return true;
    }

    if (kqCheckSystemFontName(layout.prefix))
        systemFontName = layout.prefix;

    // Trimmed like every other field: " default" or " *1.5" must not reach
    // the generated code as they stand.
    pointSize = layout.Field(0);
    if (!layout.Field(1).empty())
        family = kqFontFamilyOldToNew(layout.Field(1));
    if (!layout.Field(2).empty())
        style = kqFontStyleOldToNew(layout.Field(2));
    if (!layout.Field(3).empty())
        weight = kqFontWeightOldToNew(layout.Field(3));
    underlined = layout.Field(4).Lower();
    faceName = layout.Field(5);
    return true;
}

// A "*" factor counts only after a system font prefix: with a base of 9, "*1.5" gives 13.5,
// truncated to 13. Without a prefix it fails as an integer and, like any unreadable text, gives
// 10.
int ReadSize(const wxString& text, const FontValues& base, bool relative)
{
    if (text == kDefault)
        return base.pointSize;
    wxString factorText;
    if (relative && text.StartsWith(wxS("*"), &factorText))
    {
        double factor = 1;
        if (ReadFactor(factorText, factor))
            return BoundedSize(std::trunc(base.pointSize * factor));
        return kDefaultSize;
    }
    int size = 0;
    return ReadInteger(text, size) ? size : kDefaultSize;
}

// A string literal; the text holds no control characters (see above).
wxString CodeString(const wxString& text)
{
    wxString escaped;
    for (wxUniChar c : text)
    {
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return wxS("wxT(\"") + escaped + wxS("\")");
}

} // namespace

bool kqCheckSystemFontName(const wxString& name, int* code)
{
    int found = -1;
    const bool known = FindValue(kSystemFonts, name, found);
    if (code)
        *code = known ? found : -1;
    return known;
}

// An unknown name gives a default-constructed wxFont, which is not Ok and which ValuesOf turns
// into the defaults.
wxFont kqSystemFontNameToFont(const wxString& name)
{
    int code = -1;
    if (!kqCheckSystemFontName(name, &code))
        return wxFont();
    return wxSystemSettings::GetFont(static_cast<wxSystemFont>(code));
}

// Writes six fields joined by ", ", such as "10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
// wxFONTWEIGHT_NORMAL, false, Arial"; a value missing from a table is written as its fallback
// name.
bool kqFontToFontSpec(const wxFont& font, wxString& spec)
{
    spec.clear();
    if (!font.IsOk())
        return false;
    spec.Printf(wxS("%d, %s, %s, %s, %s, %s"), font.GetPointSize(),
                FindName(kFamilies, font.GetFamily(), "wxFONTFAMILY_DEFAULT"),
                FindName(kStyles, font.GetStyle(), "wxFONTSTYLE_NORMAL"),
                FindName(kWeights, font.GetWeight(), "wxFONTWEIGHT_NORMAL"),
                font.GetUnderlined() ? wxS("true") : wxS("false"), font.GetFaceName());
    return true;
}

wxString kqFontFamilyOldToNew(const wxString& name)
{
    return OldToNew(name, wxS("wxFONTFAMILY"));
}

wxString kqFontStyleOldToNew(const wxString& name)
{
    return OldToNew(name, wxS("wxFONTSTYLE"));
}

wxString kqFontWeightOldToNew(const wxString& name)
{
    return OldToNew(name, wxS("wxFONTWEIGHT"));
}

// Every output is written on every path: a failed parse returns false with the FontValues defaults
// and an empty systemFontName.
bool kqFontSpecToFont(const wxString& spec, int& pointSize, int& family, int& style, int& weight, bool& underlined,
                      wxString& faceName, wxString& systemFontName)
{
    FontValues values;
    systemFontName.clear();
    bool ok = false;

    Layout layout;
    if (LayOut(spec, layout))
    {
        if (layout.lone)
        {
            if (kqCheckSystemFontName(layout.loneText))
            {
                values = ValuesOf(kqSystemFontNameToFont(layout.loneText));
                systemFontName = layout.loneText;
                ok = true;
            }
            else
            {
                // A lone size leaves the other values at the FontValues defaults, not those of
                // wxNORMAL_FONT.
                ok = ReadLoneSize(layout.loneText, values.pointSize);
            }
        }
        else
        {
            const bool relative = kqCheckSystemFontName(layout.prefix);
            if (relative)
                systemFontName = layout.prefix;
            // "default" fields copy from base while empty fields use the FontValues defaults; an
            // unknown prefix is ignored and wxNORMAL_FONT is the base.
            const FontValues base = ValuesOf(relative ? kqSystemFontNameToFont(layout.prefix) : *wxNORMAL_FONT);

            const wxString size = layout.Field(0);
            if (!size.empty())
                values.pointSize = ReadSize(size, base, relative);

            const wxString familyText = layout.Field(1);
            // An empty family field keeps Swiss but an unknown name gives wxFONTFAMILY_DEFAULT, so
            // "12," and "12, wxFOO" differ.
            if (familyText == kDefault)
                values.family = base.family;
            else if (!familyText.empty() && !FindValue(kFamilies, kqFontFamilyOldToNew(familyText), values.family))
                values.family = wxFONTFAMILY_DEFAULT;

            // "default" as for family and weight, as the generated code has it.
            const wxString styleText = layout.Field(2);
            // Unlike the family, an empty style field goes to the look-up, fails and reads as
            // normal; weight does the same.
            if (styleText == kDefault)
                values.style = base.style;
            else if (!FindValue(kStyles, kqFontStyleOldToNew(styleText), values.style))
                values.style = wxFONTSTYLE_NORMAL;

            const wxString weightText = layout.Field(3);
            if (weightText == kDefault)
                values.weight = base.weight;
            else if (!FindValue(kWeights, kqFontWeightOldToNew(weightText), values.weight))
                values.weight = wxFONTWEIGHT_NORMAL;

            const wxString underlinedText = layout.Field(4).Lower();
            // Only "true", "yes" and "1", in any case, underline; "default" copies the base font.
            values.underlined = underlinedText == kDefault ? base.underlined : IsUnderlinedText(underlinedText);

            // Sanitised before the comparison, so control characters and surrounding spaces
            // neither reach the font nor hide a "default".
            const wxString faceText = SanitisedFaceName(layout.Field(5));
            values.faceName = faceText == kDefault ? base.faceName : faceText;
            ok = true;
        }
    }

    pointSize = values.pointSize;
    family = values.family;
    style = values.style;
    weight = values.weight;
    underlined = values.underlined;
    faceName = values.faceName;
    return ok;
}

bool kqFontSpecToFont(const wxString& spec, wxFont& font)
{
    int pointSize = 0, family = 0, style = 0, weight = 0;
    bool underlined = false;
    wxString faceName, systemFontName;
    if (!kqFontSpecToFont(spec, pointSize, family, style, weight, underlined, faceName, systemFontName))
        return false;
    // -1 from a lone size, and any zero or negative size, becomes 10 here; the numeric overload
    // reports them unchanged, and font is assigned only on success.
    if (pointSize <= 0)
        pointSize = kDefaultSize;

    // Made directly rather than through wxTheFontList: on GTK the list keys on
    // the family the toolkit guesses from the face, which rarely equals the
    // family asked for, so every call would add a font to it for good.
    const wxFont made(pointSize, static_cast<wxFontFamily>(family), static_cast<wxFontStyle>(style),
                      static_cast<wxFontWeight>(weight), underlined, faceName, wxFONTENCODING_DEFAULT);
    if (!made.IsOk())
        return false;
    font = made;
    return true;
}

bool kqFontSpecToFont(const wxString& spec, wxString& pointSize, wxString& family, wxString& style, wxString& weight,
                      wxString& underlined, wxString& faceName, wxString& systemFontName)
{
    return SplitSpec(spec, wxS("wxFONTFAMILY_SWISS"), wxS("wxFONTSTYLE_NORMAL"), wxS("wxFONTWEIGHT_NORMAL"), pointSize,
                     family, style, weight, underlined, faceName, systemFontName);
}

// A blank or unreadable specification gives "wxFont()". "wxSYS_DEFAULT_GUI_FONT: *1.5, default, ,
// wxBOLD, true, Arial" gives
// wxFont(int(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize()*1.5),
// wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFamily(), wxFONTSTYLE_NORMAL,
// wxFONTWEIGHT_BOLD, true, wxT("Arial")).
wxString kqFontSpecToCode(const wxString& spec)
{
    wxString size, family, style, weight, underlined, face, systemFont;
    if (!SplitSpec(spec, wxS("wxFONTFAMILY_DEFAULT"), wxS("wxFONTSTYLE_NORMAL"), wxS("wxFONTWEIGHT_NORMAL"), size,
                   family, style, weight, underlined, face, systemFont))
        return wxS("wxFont()");

    const wxString base = systemFont.empty() ? wxString(wxS("wxNORMAL_FONT->"))
                                             : wxS("wxSystemSettings::GetFont(") + systemFont + wxS(").");

    wxString factor;
    // "default" or "0" reads the base size, a "*" factor scales it only after a system font, an
    // empty size becomes -1, and any other text is copied verbatim.
    if (size == kDefault || size == wxS("0"))
        size = base + wxS("GetPointSize()");
    else if (!systemFont.empty() && size.StartsWith(wxS("*"), &factor))
        size = wxS("int(") + base + wxS("GetPointSize()*") + Trimmed(factor) + wxS(")");
    if (size.empty())
        size = wxS("-1");

    if (family == kDefault)
        family = base + wxS("GetFamily()");
    if (style == kDefault)
        style = base + wxS("GetStyle()");
    if (weight == kDefault)
        weight = base + wxS("GetWeight()");

    wxString underlinedPart;
    if (underlined == kDefault)
        underlinedPart = base + wxS("GetUnderlined(), ");
    else
        underlinedPart = IsUnderlinedText(underlined) ? wxS("true, ") : wxS("false, ");

    // Sanitised here because SplitSpec leaves the face raw, and CodeString expects no control
    // characters.
    face = SanitisedFaceName(face);
    face = face == kDefault ? base + wxS("GetFaceName()") : CodeString(face);

    return wxS("wxFont(") + size + wxS(", ") + family + wxS(", ") + style + wxS(", ") + weight + wxS(", ") +
           underlinedPart + face + wxS(")");
}
