/*
 * Checks FileUtilities::SplitPath and FileUtilities::StripExtension against tables of paths, each
 * table row becoming one instance of a value-parameterised GoogleTest suite. The SplitPath rows
 * hold a path, its format and the expected folder, name and extension. Three tests reuse each row:
 * one checks all three outputs, one asks for the extension alone, and one asks for folder and name
 * alone. So passing nullptr for any output must leave the others as they would be. The
 * StripExtension rows hold a comma-separated list of accepted extensions, the path expected after
 * the call and whether it shrank; operator<< and PrintTo only make failure messages readable.
 */
#include <ostream>

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/string.h>

#include "fileutils/fileutils.h"

// Readable values in failure messages.
static void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

namespace {

// One SplitPath row; all strings are UTF-8, and an empty string means that part must come back
// empty.
struct SplitCase
{
    const char* path;
    wxPathFormat format;
    const char* folder;
    const char* name;
    const char* extension;
};

// GoogleTest prints a failing parameter through this, so only the path is shown.
std::ostream& operator<<(std::ostream& out, const SplitCase& c)
{
    return out << '"' << c.path << '"';
}

// The folder never ends in a separator, so "/pics/cat.png" gives "/pics". The name keeps every dot
// but the last, so "archive.tar.gz" gives the name "archive.tar".
const SplitCase kSplitCases[] = {
    {"/pics/cat.png", wxPATH_UNIX, "/pics", "cat", "png"},
    {"/pics/archive.tar.gz", wxPATH_UNIX, "/pics", "archive.tar", "gz"},
    {"cat.png", wxPATH_UNIX, "", "cat", "png"},
    {"/pics/readme", wxPATH_UNIX, "/pics", "readme", ""},
    // A dot-file is all name.
    {"/pics/.profile", wxPATH_UNIX, "/pics", ".profile", ""},
    // Hyphen, space or quote after the last dot: the "extension" is really
    // part of a longer name, so there is none.
    {"/pics/cat.my-png", wxPATH_UNIX, "/pics", "cat", ""},
    {"/pics/cat.my png", wxPATH_UNIX, "/pics", "cat", ""},
    {"/pics/cat.p\"ng", wxPATH_UNIX, "/pics", "cat", ""},
    {"/pics/cat.-", wxPATH_UNIX, "/pics", "cat", ""},
    // The same characters before the last dot leave the extension alone.
    {"/my-pics/my cat.png", wxPATH_UNIX, "/my-pics", "my cat", "png"},
    {"/pics/my-cat.v2.png", wxPATH_UNIX, "/pics", "my-cat.v2", "png"},
    {"/pics v2/cat", wxPATH_UNIX, "/pics v2", "cat", ""},
    {"C:\\pics\\cat.png", wxPATH_DOS, "C:\\pics", "cat", "png"},
    {"C:\\pics\\cat.my-png", wxPATH_DOS, "C:\\pics", "cat", ""},
};

class SplitPathTest : public ::testing::TestWithParam<SplitCase>
{
};

// This also covers the DOS rows, where the drive letter stays in the folder, as "C:\pics".
TEST_P(SplitPathTest, SplitsAndDropsExtensionsThatAreNotOne)
{
    const SplitCase& c = GetParam();
    // Stale text in the outputs must not survive.
    wxString folder = wxS("stale"), name = wxS("stale"), extension = wxS("stale");

    // The format comes from the row, so the DOS rows split on backslashes whatever the host.
    EXPECT_TRUE(FileUtilities::SplitPath(wxString::FromUTF8(c.path), &folder, &name, &extension, c.format));

    EXPECT_EQ(folder, wxString::FromUTF8(c.folder));
    EXPECT_EQ(name, wxString::FromUTF8(c.name));
    EXPECT_EQ(extension, wxString::FromUTF8(c.extension));
}

// The extension alone must follow the same hyphen, space and quote rule as the full split, whether
// or not the folder and name are asked for.
TEST_P(SplitPathTest, ExtensionAloneMatchesFullSplit)
{
    const SplitCase& c = GetParam();
    wxString extension = wxS("stale");

    EXPECT_TRUE(FileUtilities::SplitPath(wxString::FromUTF8(c.path), nullptr, nullptr, &extension, c.format));

    EXPECT_EQ(extension, wxString::FromUTF8(c.extension));
}

TEST_P(SplitPathTest, FolderAndNameWithoutExtension)
{
    const SplitCase& c = GetParam();
    wxString folder, name;

    // Without an extension pointer the name must still stop at the last dot. For example,
    // "cat.png" and "cat.my-png" both give the name "cat".
    EXPECT_TRUE(FileUtilities::SplitPath(wxString::FromUTF8(c.path), &folder, &name, nullptr, c.format));

    EXPECT_EQ(folder, wxString::FromUTF8(c.folder));
    EXPECT_EQ(name, wxString::FromUTF8(c.name));
}

INSTANTIATE_TEST_SUITE_P(FileUtilities, SplitPathTest, ::testing::ValuesIn(kSplitCases));

// The format argument is left out here; the expected parts match the wxPATH_UNIX row for the same
// path.
TEST(FileUtilitiesSplitPath, DefaultFormatIsNative)
{
    wxString folder, name, extension;
    EXPECT_TRUE(FileUtilities::SplitPath(wxS("/pics/cat.my-png"), &folder, &name, &extension));
    EXPECT_EQ(folder, wxS("/pics"));
    EXPECT_EQ(name, wxS("cat"));
    EXPECT_EQ(extension, wxS(""));
}

// A default wxString splits without failing, and every output that was "x" before the call ends up
// empty.
TEST(FileUtilitiesSplitPath, EmptyPathGivesEmptyParts)
{
    wxString folder = wxS("x"), name = wxS("x"), extension = wxS("x");
    EXPECT_TRUE(FileUtilities::SplitPath(wxString(), &folder, &name, &extension));
    EXPECT_TRUE(folder.empty());
    EXPECT_TRUE(name.empty());
    EXPECT_TRUE(extension.empty());
}

// One StripExtension row: the path before the call, the accepted extensions, the path after the
// call and the expected return value.
struct StripCase
{
    const char* path;
    const char* extensions;
    const char* expectedPath;
    bool stripped;
};

std::ostream& operator<<(std::ostream& out, const StripCase& c)
{
    return out << '"' << c.path << "\" with \"" << c.extensions << '"';
}

// The extension is looked for as text inside the list string. So "png" is accepted by "apng" and
// "gz" by "tar,gz", but "jpeg" is not found inside "jpg". A dot in a folder, a leading dot or a
// trailing dot gives nothing to strip.
const StripCase kStripCases[] = {
    // An empty list accepts any extension.
    {"/pics/photo.backup.png", "", "/pics/photo.backup", true},
    {"/pics/cat.png", "", "/pics/cat", true},
    // Nothing to strip.
    {"/pics/readme", "", "/pics/readme", false},
    {"/pics/readme", "png", "/pics/readme", false},
    {"/pics/.profile", "", "/pics/.profile", false},
    {"/pics/v1.2/readme", "", "/pics/v1.2/readme", false},
    {"/pics/cat.", "", "/pics/cat.", false},
    // The list is searched case-sensitively, as plain text.
    {"/pics/cat.PNG", "png", "/pics/cat.PNG", false},
    {"/pics/cat.png", "PNG", "/pics/cat.png", false},
    {"/pics/cat.png", "jpg,png", "/pics/cat", true},
    {"/pics/cat.png", "png", "/pics/cat", true},
    {"/pics/cat.png", "apng", "/pics/cat", true},
    {"/pics/cat.png", "jpg,gif", "/pics/cat.png", false},
    {"/pics/cat.jpeg", "jpg", "/pics/cat.jpeg", false},
    // Unlike SplitPath, a hyphenated extension still counts here.
    {"/pics/cat.my-png", "", "/pics/cat", true},
    {"/pics/cat.my-png", "png", "/pics/cat.my-png", false},
    // Only the last extension goes.
    {"/pics/archive.tar.gz", "tar,gz", "/pics/archive.tar", true},
};

class StripExtensionTest : public ::testing::TestWithParam<StripCase>
{
};

// StripExtension edits the path in place, so the path is checked after the call as well as the
// return value. Rows that return false expect the path unchanged.
TEST_P(StripExtensionTest, StripsOnlyListedExtensions)
{
    const StripCase& c = GetParam();
    wxString path = wxString::FromUTF8(c.path);

    EXPECT_EQ(FileUtilities::StripExtension(path, wxString::FromUTF8(c.extensions)), c.stripped);
    EXPECT_EQ(path, wxString::FromUTF8(c.expectedPath));
}

INSTANTIATE_TEST_SUITE_P(FileUtilities, StripExtensionTest, ::testing::ValuesIn(kStripCases));

} // namespace
