// wxStringSorter: plain, leading-number, trailing-number and mixed orderings,
// file-name parts, numbers of any length, orderings that are not consistent.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datautils/stringsorter.h"
#include "support/testenv.h"

namespace {

// Sets the class-wide settings for one test.
class SorterSettings
{
public:
    SorterSettings(int ordering, bool fullPath)
    {
        wxStringSorter::sm_ordering = ordering;
        wxStringSorter::sm_fullPath = fullPath;
    }
    ~SorterSettings()
    {
        wxStringSorter::sm_ordering = 0;
        wxStringSorter::sm_fullPath = false;
    }
};

wxArrayString Array(const std::vector<const char*>& items)
{
    wxArrayString array;
    for (const char* item : items)
        array.Add(item);
    return array;
}

std::vector<wxString> Vec(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

TEST(StringSorter, StartsUnsorted)
{
    EXPECT_EQ(wxStringSorter::sm_ordering, 0);
    EXPECT_FALSE(wxStringSorter::sm_fullPath);
}

TEST(StringSorter, PrefixAndSuffix)
{
    struct Case
    {
        const char* text;
        const char* prefix;
        const char* suffix;
    };
    const Case cases[] = {
        {"12abc", "12", ""}, {"abc", "", ""},          {"file12.txt", "", "12"}, {"007 bond.avi", "007", ""},
        {"file.12", "", ""}, {"a1.b2.c", "", "2"},     {"x15", "", "15"},        {"", "", ""},
        {"42", "42", "42"},  {"3 of 4.png", "3", "4"}, {".5", "", ""},           {"\xd9\xa3x", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wxStringSorter::GetPrefix(wxString::FromUTF8(c.text)), c.prefix);
        EXPECT_EQ(wxStringSorter::GetSuffix(wxString::FromUTF8(c.text)), c.suffix);
    }
}

// Sort's result for each ordering; the sort is stable, so texts with equal
// numbers keep their order.
TEST(StringSorter, SortByOrdering)
{
    struct Case
    {
        int ordering;
        bool fullPath;
        std::vector<const char*> input;
        std::vector<const char*> sorted;
        const char* why;
    };
    const Case cases[] = {
        {0, false, {"b", "10", "a", "9"}, {"b", "10", "a", "9"}, "ordering 0 leaves the array alone"},
        {1, false, {"b", "10", "a", "9"}, {"10", "9", "a", "b"}, "plain comparison"},
        {2,
         false,
         {"10 apples", "9 zebras", "100", "x", "09b"},
         {"x", "9 zebras", "09b", "10 apples", "100"},
         "leading numbers, whatever follows; none counts as 0"},
        {2, false, {"10z", "9a"}, {"9a", "10z"}, "9 before 10 however the rest compares"},
        {3,
         false,
         {"page10.htm", "page9.htm", "page100.htm", "index.htm"},
         {"index.htm", "page9.htm", "page10.htm", "page100.htm"},
         "trailing numbers before the extension"},
        {3, false, {"b2.txt", "a2.txt", "c1.txt"}, {"c1.txt", "b2.txt", "a2.txt"}, "equal numbers keep their order"},
        {4, false, {"10-x", "9-y", "100"}, {"9-y", "10-x", "100"}, "mixed: both have leading numbers"},
        {4, false, {"img12.png", "img2.png"}, {"img2.png", "img12.png"}, "mixed: neither has a leading number"},
        {4, false, {"beta", "alpha"}, {"alpha", "beta"}, "mixed: no numbers at all"},
        {4, false, {"b1.png", "a.png"}, {"a.png", "b1.png"}, "mixed: one has no trailing number"},
        {-1, false, {"10", "9"}, {"9", "10"}, "any other ordering is the mixed one"},
        {2,
         false,
         {"123456789012345678901234567890 a", "99 b", "0010", "9"},
         {"9", "0010", "99 b", "123456789012345678901234567890 a"},
         "numbers of any length, leading zeros"},
        {2, false, {"/b/10 x", "/a/9 y"}, {"/b/10 x", "/a/9 y"}, "whole paths have no leading numbers"},
        {2, true, {"/b/10 x", "/a/9 y"}, {"/a/9 y", "/b/10 x"}, "file-name parts only"},
        {1, false, {"/z/a", "/a/b"}, {"/a/b", "/z/a"}, "plain, whole paths"},
        {1, true, {"/z/a", "/a/b"}, {"/z/a", "/a/b"}, "plain, file-name parts"},
        {3,
         false,
         {"/v1.2/file10", "/v1.2/file9"},
         {"/v1.2/file10", "/v1.2/file9"},
         "whole paths: the last dot is in the folder"},
        {3, true, {"/v1.2/file10", "/v1.2/file9"}, {"/v1.2/file9", "/v1.2/file10"}, "file-name parts only"},
        {2, false, {}, {}, "empty array"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.why << " (ordering " << c.ordering << ")");
        SorterSettings settings(c.ordering, c.fullPath);
        wxArrayString array = Array(c.input);
        wxStringSorter::Sort(array);
        EXPECT_EQ(Vec(array), Vec(Array(c.sorted)));
    }
}

TEST(StringSorter, CmpGivesTheSign)
{
    struct Case
    {
        int ordering;
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {1, "a", "b", -1},    {1, "b", "a", 1},     {1, "a", "a", 0},   {2, "9x", "10a", -1},
        {2, "10a", "9x", 1},  {2, "7a", "07b", 0},  {2, "x", "0y", 0},  {3, "a2.x", "b10.x", -1},
        {4, "5c", "9b2", -1}, {4, "9b2", "-3", -1}, {4, "5c", "-3", 1}, {4, "", "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.ordering << ": " << c.a << " vs " << c.b);
        SorterSettings settings(c.ordering, false);
        EXPECT_EQ(wxStringSorter::Cmp(c.a, c.b), c.expected);
    }
}

// "5c" < "9b2" by leading numbers, "9b2" < "-3" by trailing numbers and
// "-3" < "5c" by plain comparison: the mixed ordering has no sorted order
// for these. Sorting must still give back exactly the texts it was given.
TEST(StringSorter, CircularOrderingsStillGiveAPermutation)
{
    SorterSettings settings(4, false);
    const char* const circle[] = {"5c", "9b2", "-3"};
    std::vector<wxString> input;
    for (int i = 0; i < 300; ++i)
        input.push_back(wxString(circle[(i * 7 + i / 5) % 3]));
    wxArrayString array;
    for (const wxString& text : input)
        array.Add(text);

    wxStringSorter::Sort(array);

    std::vector<wxString> sorted = Vec(array);
    std::sort(input.begin(), input.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, input);
}

} // namespace
