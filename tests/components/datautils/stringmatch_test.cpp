// wxStringMatch: pattern lists split at a separator, trimming, negation with
// a leading "!", copying.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datautils/stringmatch.h"
#include "support/testenv.h"

namespace {

std::vector<wxString> Vec(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

TEST(StringMatch, NegatedListRejectsOnlyTheListedKinds)
{
    const wxStringMatch notScratch(wxS("!*.tmp|*.bak|*~|#*#"), wxStringMatch::tvSTRING_MATCH_NEGATE);
    ASSERT_TRUE(notScratch.IsNegated());
    EXPECT_EQ(Vec(notScratch.GetPatterns()), (std::vector<wxString>{"*.tmp", "*.bak", "*~", "#*#"}));

    struct Case
    {
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"photo.png", true}, {"notes.txt", true}, {"tmp", true},         {"a.tmp.png", true}, {"a.tmp", false},
        {"old.bak", false},  {"draft~", false},   {"#autosave#", false}, {"", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(notScratch.Matches(c.text), c.expected);
    }
}

// Each list compiled with the given flags and separator, then tried on text.
TEST(StringMatch, ListsFlagsAndSeparators)
{
    struct Case
    {
        const char* list;
        long flags;
        const char* separator;
        const char* text;
        bool expected;
        const char* why;
    };
    const Case cases[] = {
        {"*.png|*.jpg", 0, "|", "a.jpg", true, "any pattern may match"},
        {"*.png|*.jpg", 0, "|", "a.gif", false, "no pattern matches"},
        {"!*.png", 0, "|", "a.png", false, "without the flag \"!\" is an ordinary character"},
        {"!*.png", 0, "|", "!a.png", true, "without the flag \"!\" is an ordinary character"},
        {"!*.png", 2, "|", "a.gif", true, "negated"},
        {" !*.png", 2, "|", "a.gif", false, "only a \"!\" right at the start negates"},
        {"!", 2, "|", "anything", true, "a negated empty list accepts everything"},
        {"", 0, "|", "", false, "an empty list has no patterns"},
        {"", 0, "|", "x", false, "an empty list has no patterns"},
        {" *.png | *.jpg ", 0, "|", "a.jpg", false, "untrimmed patterns keep their blanks"},
        {" *.png | *.jpg ", 1, "|", "a.jpg", true, "trimmed patterns"},
        {" *.png | *.jpg ", 3, "|", "a.png", true, "trimmed patterns"},
        {"!  *.png", 3, "|", "a.png", false, "the rest of a negated list is trimmed"},
        {"*.png;*.jpg", 0, ";", "a.jpg", true, "another separator"},
        {"*.png;*.jpg", 0, "|", "a.jpg", false, "the separator is not ';'"},
        {"*.png;*.jpg|*.gif", 0, "|;", "a.gif", true, "every character of the separator splits"},
        {"*.png;*.jpg|*.gif", 0, "|;", "a.jpg", true, "every character of the separator splits"},
        {"*.png *.jpg", 0, " ", "a.jpg", true, "blank separator"},
        {"*.png|*.jpg", 0, "", "a.jpg", false, "no separator: one pattern"},
        {"*.png|*.jpg", 0, "", "a.png|b.jpg", true, "no separator: one pattern"},
        {"a||b", 0, "|", "", true, "an empty piece is a pattern for the empty text"},
        {"a|", 0, "|", "", false, "but not an empty last piece"},
        {"a\\*|b", 0, "|", "a*", true, "an escaped asterisk stands for itself"},
        {"a\\*|b", 0, "|", "ab", false, "an escaped asterisk stands for itself"},
        {"*.PNG", 0, "|", "a.png", false, "case matters"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.why) + ": " + c.list + " / " + c.text);
        const wxStringMatch match(c.list, c.flags, c.separator);
        EXPECT_EQ(match.Matches(c.text), c.expected);
        EXPECT_EQ(match.GetFlags(), c.flags);
        EXPECT_EQ(match.GetSeparator(), c.separator);
    }
}

TEST(StringMatch, SeparatorAndTrimConstructorSetsTheTrimFlag)
{
    const wxStringMatch trimmed(wxS(" *.a , *.b "), wxS(","), true);
    EXPECT_EQ(trimmed.GetFlags(), wxStringMatch::tvSTRING_MATCH_TRIM);
    EXPECT_EQ(Vec(trimmed.GetPatterns()), (std::vector<wxString>{"*.a", "*.b"}));
    EXPECT_TRUE(trimmed.Matches(wxS("x.b")));

    const wxStringMatch plain(wxS("!*.a|*.b"));
    EXPECT_EQ(plain.GetFlags(), 0);
    EXPECT_EQ(plain.GetSeparator(), wxS("|"));
    EXPECT_FALSE(plain.IsNegated());
    EXPECT_EQ(Vec(plain.GetPatterns()), (std::vector<wxString>{"!*.a", "*.b"}));
}

TEST(StringMatch, CompileReplacesClearInitAndCopy)
{
    wxStringMatch match(wxS("!*.a|*.b"), wxStringMatch::tvSTRING_MATCH_NEGATE, wxS("|"));
    ASSERT_TRUE(match.IsNegated());

    match.Compile(wxS("*.c"));
    EXPECT_FALSE(match.IsNegated());
    EXPECT_EQ(Vec(match.GetPatterns()), (std::vector<wxString>{"*.c"}));
    EXPECT_FALSE(match.Matches(wxS("x.a")));

    match.Compile(wxS("! *.d "), true);
    EXPECT_TRUE(match.IsNegated());
    EXPECT_EQ(Vec(match.GetPatterns()), (std::vector<wxString>{"*.d"}));

    wxStringMatch copy(match);
    EXPECT_TRUE(copy.IsNegated());
    EXPECT_EQ(Vec(copy.GetPatterns()), Vec(match.GetPatterns()));
    EXPECT_EQ(copy.GetFlags(), match.GetFlags());
    wxStringMatch assigned;
    assigned = match;
    EXPECT_FALSE(assigned.Matches(wxS("x.d")));
    EXPECT_TRUE(assigned.Matches(wxS("x.e")));
    assigned = assigned;
    EXPECT_EQ(Vec(assigned.GetPatterns()), (std::vector<wxString>{"*.d"}));

    match.Clear();
    EXPECT_TRUE(match.GetPatterns().empty());
    EXPECT_FALSE(match.IsNegated());
    EXPECT_FALSE(match.Matches(wxS("x.d")));
    EXPECT_EQ(match.GetFlags(), wxStringMatch::tvSTRING_MATCH_NEGATE);
    EXPECT_FALSE(copy.GetPatterns().empty());

    copy.Init();
    EXPECT_EQ(copy.GetFlags(), 0);
    EXPECT_EQ(copy.GetSeparator(), wxS("|"));
    EXPECT_FALSE(copy.IsNegated());
    EXPECT_TRUE(copy.GetPatterns().empty());

    EXPECT_STREQ(match.GetClassInfo()->GetClassName(), wxS("wxStringMatch"));
    wxObject* made = wxCreateDynamicObject(wxS("wxStringMatch"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(wxStringMatch)));
    delete made;
}

} // namespace
