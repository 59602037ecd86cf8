// Numbers, word matches and white space in text.
#include <gtest/gtest.h>

#include "app/stringhelpers.h"

namespace {

TEST(StringToInt, ReadsLikeAtoi)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"42", 42},
        {"  -17xyz", -17},
        {"+8", 8},
        {"abc", 0},
        {"", 0},
        {"12,74", 12},
        {"\t7", 7},
        {"3.9", 3},
        {"- 4", 0},
        {"99999999999999999999", 2147483647},
        {"-99999999999999999999", -2147483647 - 1},
        {"12\xc3\xbc", 12}, // whatever follows the digits, in any locale
    };
    for (const Case& c : cases)
    {
        int value = -555;
        tvStringToInt(wxString::FromUTF8(c.text), &value);
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    }
}

TEST(MatchString, SubstringOrWholeWord)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        bool wholeWord;
        bool expected;
    };
    const Case cases[] = {
        {"my car.", "car", true, true},  {"my cart", "car", true, false},    {"my cart", "car", false, true},
        {"scar car", "car", true, true}, // the second occurrence qualifies
        {"car", "car", true, true},      {"cars carts", "car", true, false}, {"", "car", true, false},
        {"", "car", false, false},       {"Car", "car", false, false}, // case-sensitive
        {"(car)", "car", true, true},    {"car_x", "car", true, true}, // an underscore is not alphanumeric
        {"x1car", "car", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apMatchString(c.text, c.pattern, c.wholeWord), c.expected)
            << '"' << c.text << "\" / " << c.pattern << " / " << c.wholeWord;
}

TEST(StripWhitespace, ModesAndLineEnds)
{
    struct Case
    {
        const char* text;
        int mode;
        bool lineEndsOnly;
        const char* expected;
    };
    const Case cases[] = {
        {" \tx \n", 3, false, "x"},
        {" \tx \n", 3, true, " \tx "},
        {" \tx \n", 1, false, "x \n"},
        {" \tx \n", 2, false, " \tx"},
        {" \tx \n", 0, false, " \tx \n"},
        {"\r\n x\r\n\r\n", 3, true, " x"},
        {" \t\r\n", 3, false, ""},
        {"\n\n", 2, true, ""},
        {"", 3, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apStripWhitespace(c.text, c.mode, c.lineEndsOnly), c.expected)
            << "mode " << c.mode << " line ends only " << c.lineEndsOnly;
}

} // namespace
