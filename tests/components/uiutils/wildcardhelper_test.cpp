/*
 * Exercises wxWildcardHelper through gtest suites: GetWildcards for each mix of a combined entry
 * and its placement and hiding flags, IsExtensionValid against a fixed set of patterns, and the
 * static MakeFilter. Each built string is also parsed by wxParseCommonDialogsFilter, so a test
 * fails both when the text differs and when a file dialog would read the wrong number of filters.
 * The TwoTypes fixture has one entry that shows its patterns and one that hides them.
 */
#include <ostream>

#include <gtest/gtest.h>

#include <wx/filedlg.h>

#include "support/testenv.h"
#include "uiutils/wildcardhelper.h"

namespace {

// The number of filters a file dialog would read from a wildcard string.
int FilterCount(const wxString& wildcards)
{
    wxArrayString descriptions;
    wxArrayString filters;
    // wxParseCommonDialogsFilter splits "description|patterns" pairs and returns how many it
    // found; the two arrays are only needed by its signature.
    return wxParseCommonDialogsFilter(wildcards, descriptions, filters);
}

// Bitmaps is added with HideWildcards, so the expected strings show it as "Bitmaps|*.bmp" without
// a parenthesised pattern list.
wxWildcardHelper TwoTypes()
{
    wxWildcardHelper helper;
    helper.AddWildcard(wxS("PNG files"), wxS("*.png;*.PNG"));
    helper.AddWildcard(wxS("Bitmaps"), wxS("*.bmp"), wxWildcardHelper::HideWildcards);
    return helper;
}

struct WildcardsCase
{
    const char* allDescription;
    int flags;
    const char* expected;
};

// gtest prints a failing parameter with this, so a failure names its description and flags instead
// of raw struct bytes.
std::ostream& operator<<(std::ostream& out, const WildcardsCase& c)
{
    return out << "all \"" << c.allDescription << "\" flags " << c.flags;
}

class GetWildcardsTest : public ::testing::TestWithParam<WildcardsCase>
{
};

TEST_P(GetWildcardsTest, BuildsDialogFilter)
{
    const WildcardsCase& c = GetParam();
    const wxString result = TwoTypes().GetWildcards(wxString::FromUTF8(c.allDescription), c.flags);
    EXPECT_EQ(result, wxString::FromUTF8(c.expected));
    // An empty description means no combined entry, so a dialog reads two filters; any other
    // description adds one, giving three.
    EXPECT_EQ(FilterCount(result), *c.allDescription ? 3 : 2);
}

// The combined entry joins every entry's patterns in order: "*.png;*.PNG" and "*.bmp" give
// "*.png;*.PNG;*.bmp". AllFilesFirst moves that entry to the front and AllFilesHideWildcards drops
// its parenthesised list. With no description, AllFilesFirst changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetWildcardsTest,
    ::testing::Values(
        WildcardsCase{"", 0, "PNG files (*.png;*.PNG)|*.png;*.PNG|Bitmaps|*.bmp"},
        WildcardsCase{"", wxWildcardHelper::AllFilesFirst, "PNG files (*.png;*.PNG)|*.png;*.PNG|Bitmaps|*.bmp"},
        WildcardsCase{"All images", 0,
                      "PNG files (*.png;*.PNG)|*.png;*.PNG|Bitmaps|*.bmp|"
                      "All images (*.png;*.PNG;*.bmp)|*.png;*.PNG;*.bmp"},
        WildcardsCase{"All images", wxWildcardHelper::AllFilesFirst,
                      "All images (*.png;*.PNG;*.bmp)|*.png;*.PNG;*.bmp|"
                      "PNG files (*.png;*.PNG)|*.png;*.PNG|Bitmaps|*.bmp"},
        WildcardsCase{"All images", wxWildcardHelper::AllFilesHideWildcards,
                      "PNG files (*.png;*.PNG)|*.png;*.PNG|Bitmaps|*.bmp|All images|*.png;*.PNG;*.bmp"},
        WildcardsCase{"All images", wxWildcardHelper::AllFilesFirst | wxWildcardHelper::AllFilesHideWildcards,
                      "All images|*.png;*.PNG;*.bmp|PNG files (*.png;*.PNG)|*.png;*.PNG|Bitmaps|*.bmp"}));

TEST(WildcardHelperTest, NoEntriesGiveNoFilterEvenWithAllFiles)
{
    // A combined entry of nothing would be a filter that matches no file.
    wxWildcardHelper helper;
    EXPECT_EQ(helper.GetWildcards(wxS("All files"), wxWildcardHelper::AllFilesFirst), wxString());
    EXPECT_EQ(helper.GetCount(), 0u);

    // Assigning replaces the empty helper's contents; Clear then brings it back to the no-filter
    // result.
    helper = TwoTypes();
    EXPECT_EQ(helper.GetCount(), 2u);
    helper.Clear();
    EXPECT_EQ(helper.GetWildcards(wxS("All files")), wxString());
}

struct ExtensionCase
{
    const char* extension;
    bool valid;
};

std::ostream& operator<<(std::ostream& out, const ExtensionCase& c)
{
    return out << "\"" << c.extension << "\"";
}

class IsExtensionValidTest : public ::testing::TestWithParam<ExtensionCase>
{
};

TEST_P(IsExtensionValidTest, MatchesLowerCasedExtensionAgainstPatterns)
{
    wxWildcardHelper helper;
    helper.AddWildcard(wxS("PNG"), wxS("*.png;*.PNG"));
    helper.AddWildcard(wxS("Everything"), wxS("*.*;*"));
    helper.AddWildcard(wxS("JPEG"), wxS(" *.jpg ; *.jpeg"));
    helper.AddWildcard(wxS("Archives"), wxS("*.gz"));
    helper.AddWildcard(wxS("Upper only"), wxS("*.XPM"));
    // The cases expect the extension to be lower-cased and matched against each "*.ext" pattern
    // with surrounding spaces trimmed. For example, "JPG" becomes "jpg" and matches " *.jpg ".
    // "tar.gz" is valid through "*.gz", while "pn" and "pngx" match nothing.
    EXPECT_EQ(helper.IsExtensionValid(wxString::FromUTF8(GetParam().extension)), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsExtensionValidTest,
                         ::testing::Values(ExtensionCase{"png", true}, ExtensionCase{"PNG", true},
                                           ExtensionCase{"Png", true},
                                           // The catch-all patterns do not make everything valid.
                                           ExtensionCase{"bmp", false}, ExtensionCase{"", false},
                                           // Spaces around patterns are not part of them.
                                           ExtensionCase{"jpeg", true}, ExtensionCase{"JPG", true},
                                           ExtensionCase{"tar.gz", true}, ExtensionCase{"pn", false},
                                           ExtensionCase{"pngx", false},
                                           // Lower-cased first, so an upper-case pattern alone never matches.
                                           ExtensionCase{"XPM", false}, ExtensionCase{"xpm", false}));

TEST(WildcardHelperTest, MakeFilterListsExtensionsAsPatterns)
{
    wxArrayString extensions;
    extensions.Add(wxS("png"));
    extensions.Add(wxS("jpg"));
    // Each extension becomes "*.ext", and these are joined with ";" both in the parentheses and in
    // the pattern part.
    const wxString filter = wxWildcardHelper::MakeFilter(wxS("Images"), extensions);
    EXPECT_EQ(filter, wxS("Images (*.png;*.jpg)|*.png;*.jpg"));
    EXPECT_EQ(FilterCount(filter), 1);
}

} // namespace
