/*
 * Checks the fixed and system-derived look values that UIUtilities returns and the
 * operating-system details OSUtilities reports, mostly by comparing them with wxWidgets' own
 * answers or with pinned literals. Table-driven tests walk a vector of cases under SCOPED_TRACE so
 * that a failure names its case. PrintTo lets GoogleTest print wxColour values as HTML hex.
 * Several checks tie the utilities to the running desktop: the HTML colours must match
 * wxSystemSettings, UsingDarkTheme must follow the window colour, and the OS version test expects
 * a Linux host.
 */
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/frame.h>
#include <wx/platinfo.h>
#include <wx/regex.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "datautils/datautils.h"
#include "uiutils/osutilities.h"
#include "support/testenv.h"
#include "uiutils/uiutils.h"

// Declared at global scope, where wxColour lives, so GoogleTest's printer finds it when a colour
// comparison fails; wxColour(170, 156, 143) prints as #AA9C8F rather than as raw bytes.
static void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
}

namespace {

TEST(UISystemTest, BorderStyleAndColour)
{
    // The literal and the toolkit constant are both checked, so a change in either the returned
    // style or the constant's value shows up.
    EXPECT_EQ(UIUtilities::GetControlBorderStyle(), 0x10000000L);
    EXPECT_EQ(UIUtilities::GetControlBorderStyle(), static_cast<long>(wxBORDER_THEME));

    // The same colour whatever window asks.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("border"));
    // Asked once with no window and once with a real frame; both must give the same fixed colour.
    EXPECT_EQ(UIUtilities::GetSuitableThemedBorderColour(), wxColour(170, 156, 143));
    EXPECT_EQ(UIUtilities::GetSuitableThemedBorderColour(frame), wxColour(170, 156, 143));
    delete frame;
}

TEST(UISystemTest, FixedColours)
{
    // One row per colour getter: a label for the trace, a getter that takes no arguments, and the
    // exact colour it must return.
    struct Case
    {
        const char* name;
        wxColour (*get)();
        wxColour expected;
    };
    // The dark-theme variant of WindowText3 is expected to equal the light one.
    const std::vector<Case> cases = {
        {"WindowText2", UIUtilities::GetWindowText2, wxColour(96, 96, 96)},
        {"WindowText2DarkTheme", UIUtilities::GetWindowText2DarkTheme, wxColour(160, 160, 160)},
        {"WindowText3", UIUtilities::GetWindowText3, wxColour(0xC0, 0, 0)},
        {"WindowText3DarkTheme", UIUtilities::GetWindowText3DarkTheme, wxColour(0xC0, 0, 0)},
        {"GreySelectionBackground", UIUtilities::GetGreySelectionBackground, wxColour(230, 230, 230)},
        {"GreySelectionBackgroundDarkTheme", UIUtilities::GetGreySelectionBackgroundDarkTheme, wxColour(40, 40, 40)},
        {"GreySelectionOutline", UIUtilities::GetGreySelectionOutline, wxColour(200, 200, 200)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxColour colour = c.get();
        // ASSERT returns from the whole test, so the first invalid colour also skips the cases
        // after it rather than comparing an unusable value.
        ASSERT_TRUE(colour.IsOk());
        EXPECT_EQ(colour, c.expected);
        // Each colour must also be fully opaque, not just right in red, green and blue.
        EXPECT_EQ(colour.Alpha(), wxALPHA_OPAQUE);
    }
}

TEST(UISystemTest, HtmlSystemColours)
{
    // The library's own copies must agree with the data utilities'.
    EXPECT_EQ(UIUtilities::GetHtmlSystemBackgroundColour(), DataUtilities::GetHtmlSystemBackgroundColour());
    EXPECT_EQ(UIUtilities::GetHtmlSystemTextColour(), DataUtilities::GetHtmlSystemTextColour());
    EXPECT_EQ(UIUtilities::GetHtmlSystemBodyColours(), DataUtilities::GetHtmlSystemBodyColours());

    const wxString background = UIUtilities::GetHtmlSystemBackgroundColour();
    const wxString text = UIUtilities::GetHtmlSystemTextColour();
    // Exactly a hash and six upper-case hex digits, so lower-case hex or a named colour fails.
    const wxRegEx html(wxS("^#[0-9A-F]{6}$"));
    EXPECT_TRUE(html.Matches(background)) << background;
    EXPECT_TRUE(html.Matches(text)) << text;
    // Parsing the string back into a wxColour and comparing it with the system colour shows that
    // it encodes the window background; a white window would give #FFFFFF.
    EXPECT_EQ(wxColour(background), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    EXPECT_EQ(wxColour(text), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    // The body attributes are just the two strings in HTML attribute form, bgcolor first and then
    // text, each value in double quotes.
    EXPECT_EQ(UIUtilities::GetHtmlSystemBodyColours(),
              wxS("bgcolor=\"") + background + wxS("\" text=\"") + text + wxS("\""));
}

TEST(UISystemTest, DarkBackgroundBelowSum240)
{
    struct Case
    {
        wxColour colour;
        bool dark;
    };
    // The boundary is the sum of the three channels: 80+80+79=239 counts as dark and 80+80+80=240
    // does not. The same 239/240 edge is also tried on a single channel, and the alpha rows show
    // that opacity plays no part.
    const std::vector<Case> cases = {
        {wxColour(0, 0, 0), true},
        {wxColour(80, 80, 79), true},  // 239
        {wxColour(80, 80, 80), false}, // 240
        {wxColour(0, 0, 239), true},
        {wxColour(0, 0, 240), false},
        {wxColour(239, 0, 0), true},
        {wxColour(0, 240, 0), false},
        {wxColour(255, 255, 255), false},
        {wxColour(40, 40, 40), true},
        {wxColour(230, 230, 230), false},
        // Only red, green and blue count.
        {wxColour(10, 10, 10, 255), true},
        {wxColour(250, 250, 250, 0), false},
    };
    for (const Case& c : cases)
    {
        // Labels each case with the colour, printed through PrintTo above.
        SCOPED_TRACE(::testing::PrintToString(c.colour));
        EXPECT_EQ(UIUtilities::IsDarkBackground(c.colour), c.dark);
    }

    // No colour at all is no dark background.
    EXPECT_FALSE(UIUtilities::IsDarkBackground(wxNullColour));

    // UsingDarkTheme must apply the same sum-below-240 rule to the system window colour, whatever
    // theme the test machine runs.
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    EXPECT_EQ(UIUtilities::UsingDarkTheme(), window.Red() + window.Green() + window.Blue() < 240)
        << ::testing::PrintToString(window);
}

TEST(UISystemTest, CharacterSetNames)
{
    // Order matters, because the names are compared index by index after the pre-existing entry.
    const std::vector<const char*> expected = {
        "utf-8",        "iso-8859-1",   "iso-8859-2",   "iso-8859-3",   "iso-8859-4",   "iso-8859-5",   "iso-8859-6",
        "iso-8859-7",   "iso-8859-8",   "iso-8859-9",   "iso-8859-10",  "iso-8859-11",  "iso-8859-13",  "iso-8859-14",
        "iso-8859-15",  "windows-437",  "windows-850",  "windows-852",  "windows-855",  "windows-856",  "windows-874",
        "windows-932",  "windows-936",  "windows-949",  "windows-950",  "windows-1250", "windows-1251", "windows-1252",
        "windows-1253", "windows-1254", "windows-1255", "windows-1256", "windows-1257", "windows-1258", "us-ascii",
        "koi8-r",       "koi8-r-u"};

    // Appended after what the array holds already.
    wxArrayString names;
    names.Add(wxS("first"));
    UIUtilities::GetCharacterSetNames(names);
    // One more than the list for the entry added before the call; ASSERT so the indexed loop below
    // cannot read past the end.
    ASSERT_EQ(names.size(), expected.size() + 1);
    EXPECT_EQ(names[0], wxS("first"));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(names[i + 1], wxString::FromUTF8(expected[i])) << "at " << i;
}

TEST(OSUtilitiesTest, OsVersionMatchesToolkit)
{
    // The start values differ from the toolkit's -1 starting values, so an output left untouched
    // cannot match by accident.
    int major = -5;
    int minor = -5;
    const int id = OSUtilities::GetOsVersion(&major, &minor);
    int toolkitMajor = -1;
    int toolkitMinor = -1;
    EXPECT_EQ(id, static_cast<int>(wxGetOsVersion(&toolkitMajor, &toolkitMinor)));
    // Pins the platform: this check passes only on a Linux host.
    EXPECT_EQ(id, static_cast<int>(wxOS_UNIX_LINUX));
    EXPECT_EQ(major, toolkitMajor);
    EXPECT_EQ(minor, toolkitMinor);
    // A positive major version also rules out either starting value surviving.
    EXPECT_GT(major, 0);

    // Asked again, with either number left out, the answers stay the same.
    int again = -1;
    EXPECT_EQ(OSUtilities::GetOsVersion(&again, nullptr), id);
    EXPECT_EQ(again, major);
    again = -1;
    EXPECT_EQ(OSUtilities::GetOsVersion(nullptr, &again), id);
    EXPECT_EQ(again, minor);
    // With no pointers at all, the identifier is still returned.
    EXPECT_EQ(OSUtilities::GetOsVersion(), id);
}

TEST(OSUtilitiesTest, DescribeArchitecture)
{
    struct Case
    {
        const char* machine;
        bool is64Bit;
        const char* expected;
    };
    // Machine names are matched without regard to case (AMD64 and amd64, ARMv6). When a name tells
    // the family and width, it wins over the is64Bit flag. Other names are kept as given with the
    // width taken from the flag, and an empty name becomes Unknown.
    const std::vector<Case> cases = {
        {"x86_64", true, "Intel 64-bit"},
        // The machine name decides the width when it tells it.
        {"x86_64", false, "Intel 64-bit"},
        {"AMD64", true, "Intel 64-bit"},
        {"amd64", false, "Intel 64-bit"},
        {"i386", true, "Intel 32-bit"},
        {"i686", false, "Intel 32-bit"},
        {"x86", true, "Intel 32-bit"},
        {"aarch64", true, "ARM 64-bit"},
        {"arm64", false, "ARM 64-bit"},
        {"armv7l", false, "ARM 32-bit"},
        {"ARMv6", true, "ARM 32-bit"},
        {"riscv64", true, "riscv64 64-bit"},
        {"ppc", false, "ppc 32-bit"},
        {"", true, "Unknown 64-bit"},
        {"", false, "Unknown 32-bit"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(OSUtilities::DescribeArchitecture(wxString::FromUTF8(c.machine), c.is64Bit),
                  wxString::FromUTF8(c.expected));
    }
}

TEST(OSUtilitiesTest, ArchitectureOfThisMachine)
{
    const wxString architecture = OSUtilities::GetArchitecture();
    // GetArchitecture must be exactly DescribeArchitecture applied to wxWidgets' native CPU name
    // and 64-bit flag.
    EXPECT_EQ(architecture, OSUtilities::DescribeArchitecture(wxGetNativeCpuArchitectureName(), wxIsPlatform64Bit()));
#if defined(__x86_64__)
    // On the two common 64-bit builds the final text is also pinned; other architectures rely only
    // on the check above.
    EXPECT_EQ(architecture, wxS("Intel 64-bit"));
#elif defined(__aarch64__)
    EXPECT_EQ(architecture, wxS("ARM 64-bit"));
#endif
}

} // namespace
