// wxHelpTopic pages and wxHelpTopicMapping: topic lines, mappings read from
// resource archives, with and without a secondary help system.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "uiutils/helpmapping.h"
#include "uiutils/helptopic.h"
#include "support/resourcetesting.h"
#include "support/testenv.h"

namespace {

// Every page starts with this prefix up to the font size attribute, which each test appends;
// kPageEnd closes the page.
const wxString kPageStart = wxS("<html><body bgcolor=\"#FFFFE1\" text=\"#000000\"><font size=");
const wxString kPageEnd = wxS("</font></body></html>");

TEST(HelpTopic, PagesAreLaidOutExactly)
{
    // The title is escaped (<, > and & become entities) while the body is inserted as given.
    wxHelpTopic plain(wxS("Saving <files> & more"));
    plain.SetBody(wxS("Body <i>x</i>"));
    EXPECT_EQ(plain.GetHtml(),
              kPageStart + wxS("-1>\n<b>Saving &lt;files&gt; &amp; more</b><p>Body <i>x</i>\n") + kPageEnd);

    wxHelpTopic closable(wxS("T"), wxHelpTopic::tvHELP_TOPIC_CLOSE_LINK);
    // Size 0 is written as "+0", but 2 as plain "2" and -2 as "-2", and a topic left at its
    // default shows -1.
    closable.TextSize(0);
    closable.SetBody(wxS("Body"));
    // The close-link style puts the title in a table with a right-aligned X linking to "cancel",
    // and drops the <p> before the body.
    EXPECT_EQ(closable.GetHtml(),
              kPageStart +
                  wxS("+0>\n<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\"><tr><td>"
                      "<b>T</b></td><td align=\"right\"><b><a href=\"cancel\">X</a></b></td></tr></table>"
                      "Body\n") +
                  kPageEnd);

    wxHelpTopic untitled;
    untitled.TextSize(2);
    // No title and no body leave only an empty line between the font tag and the end.
    EXPECT_EQ(untitled.GetHtml(), kPageStart + wxS("2>\n\n") + kPageEnd);
    untitled.TextSize(-2);
    EXPECT_EQ(untitled.GetHtml(), kPageStart + wxS("-2>\n\n") + kPageEnd);
}

TEST(HelpTopic, SeeAlsoLinks)
{
    wxHelpTopic topic(wxS("Printing"));
    topic.SetBody(wxS("How to print."));
    // A name links to "help:name" and a number to "helpid:number"; without a label the text is
    // "More on" plus the name, or plus the topic title for a number, so 42 gives "More on
    // Printing".
    topic.HelpLink(wxS("saving"));
    topic.HelpLink(42);
    topic.HelpLink(wxS("x"), wxS("Custom"));
    topic.HelpLink(-7, wxS("Negative"));

    // The first link follows "See also:" directly; each later one starts with <br>.
    EXPECT_EQ(topic.GetHtml(), kPageStart +
                                   wxS("-1>\n<b>Printing</b><p>How to print.\n"
                                       "<p><b>See also:</b><p>"
                                       "<a href=\"help:saving\">More on saving</a>\n"
                                       "<br><a href=\"helpid:42\">More on Printing</a>\n"
                                       "<br><a href=\"help:x\">Custom</a>\n"
                                       "<br><a href=\"helpid:-7\">Negative</a>\n") +
                                   kPageEnd);
    // Targets and labels are also kept in link order, apart from the HTML.
    EXPECT_EQ(topic.GetLinkTargets().size(), 4u);
    EXPECT_EQ(topic.GetLinkLabels()[1], wxS("More on Printing"));
}

TEST(HelpTopicMapping, EmptyMappingMapsEveryNumberToItself)
{
    const wxHelpTopicMapping mapping;
    // Even the extremes of long map to themselves, and no book is known for any number.
    for (long id : {0L, 1L, 120L, -1L, -5L, LONG_MAX, LONG_MIN})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(mapping.MapTopic(id), id);
        EXPECT_EQ(mapping.GetBookForTopic(id), wxString());
    }
    EXPECT_FALSE(mapping.IsValid());
    // Name lookups give -1 when nothing is loaded.
    EXPECT_EQ(mapping.GetTopic(wxS("IDH_OPEN")), -1);
}

TEST(HelpTopicMapping, ReadTopic)
{
    struct Case
    {
        const char* line;
        bool expected;
        const char* name;
        int id;
    };
    // Words are split on spaces only, so the tab-separated line fails; the first word is skipped,
    // the second is the name and the third must start with an int that fits: "12abc" reads 12,
    // 2147483648 fails, and "abc" or a lone "-" fail.
    const Case cases[] = {
        {"#define IDH_OPEN 120", true, "IDH_OPEN", 120},
        {"#define   IDH_X    7", true, "IDH_X", 7},
        {"a b 5 extra words", true, "b", 5},
        {"#define IDH_NEG -3", true, "IDH_NEG", -3},
        {"#define IDH_TRAIL 12abc", true, "IDH_TRAIL", 12},
        {"#define IDH_MAX 2147483647", true, "IDH_MAX", INT_MAX},
        {"#define IDH_MIN -2147483648", true, "IDH_MIN", INT_MIN},
        {"#define IDH_ONLY", false, "before", -99},
        {"#define", false, "before", -99},
        {"", false, "before", -99},
        {"#define\tIDH_TAB\t5", false, "before", -99},
        {"#define IDH_WORD abc", false, "before", -99},
        {"#define IDH_SIGN -", false, "before", -99},
        {"#define IDH_BIG 2147483648", false, "before", -99},
        {"#define IDH_HUGE 99999999999999999999999", false, "before", -99},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // Sentinels: a failed read must leave both as they are.
        wxString name = wxS("before");
        int id = -99;
        EXPECT_EQ(wxHelpTopicMapping::ReadTopic(c.line, name, id), c.expected);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(id, c.id);
    }
}

// Two archives in a folder of the test's own: the primary help system's
// topic numbers and the secondary's.
class HelpTopicMappingFromArchives : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = MakeTestDir(wxS("help maps"));
        // The primary array holds three topics among a comment and a line that is not a topic;
        // blank.h has only empty lines.
        ASSERT_TRUE(WriteZip(dir + wxS("/primary.zip"),
                             {{"primary.h", "// primary topics\n#define IDH_OPEN 100\n#define IDH_SAVE 101\n"
                                            "#define IDH_ONLY_PRIMARY 102\nnot a topic\n"},
                              {"blank.h", "\n\n"}}));
        ASSERT_TRUE(
            WriteZip(dir + wxS("/secondary.zip"), {{"secondary.h", "#define IDH_SAVE 2001\r\n#define IDH_OPEN 2000\r\n"
                                                                   "#define IDH_ONLY_SECONDARY 2002\r\n"},
                                                   {"blank.h", ""}}));
    }

    // The mapping has only the primary topics, with book (if any).
    void ExpectPrimaryOnly(const wxHelpTopicMapping& mapping, const wxString& book)
    {
        // Without a usable secondary the mapping is not valid, every number maps to itself and
        // names resolve to primary numbers.
        EXPECT_FALSE(mapping.IsValid());
        for (long id : {100L, 101L, 102L, 2000L})
            EXPECT_EQ(mapping.MapTopic(id), id);
        EXPECT_EQ(mapping.GetTopic(wxS("IDH_OPEN")), 100);
        EXPECT_EQ(mapping.GetTopic(wxS("IDH_ONLY_PRIMARY")), 102);
        EXPECT_EQ(mapping.GetTopic(wxS("IDH_ONLY_SECONDARY")), -1);
        // The book is attached to primary numbers; 2001 is no primary topic, so it has none.
        EXPECT_EQ(mapping.GetBookForTopic(101), book);
        EXPECT_EQ(mapping.GetBookForTopic(2001), wxString());
    }

    wxString dir;
};

TEST_F(HelpTopicMappingFromArchives, MapsPrimaryNumbersToSecondaryOnesByName)
{
    wxHelpTopicMapping mapping;
    ASSERT_TRUE(mapping.CreateMapping(dir, wxS("primary.zip"), wxS("secondary.zip"), wxS("primary.h"),
                                      wxS("secondary.h"), wxS("guide.htb")));
    EXPECT_TRUE(mapping.IsValid());

    struct Case
    {
        long primary;
        long secondary;
    };
    // Numbers are matched through names: IDH_OPEN is 100 here and 2000 in the secondary, so 100
    // maps to 2000, while a primary-only name (102) and numbers not in the primary (2000, 0) give
    // -1.
    for (const Case& c : {Case{100, 2000}, Case{101, 2001}, Case{102, -1}, Case{2000, -1}, Case{0, -1}})
    {
        SCOPED_TRACE(c.primary);
        EXPECT_EQ(mapping.MapTopic(c.primary), c.secondary);
    }

    // Names and books come from the secondary system.
    EXPECT_EQ(mapping.GetTopic(wxS("IDH_OPEN")), 2000);
    EXPECT_EQ(mapping.GetTopic(wxS("IDH_ONLY_SECONDARY")), 2002);
    EXPECT_EQ(mapping.GetTopic(wxS("IDH_ONLY_PRIMARY")), -1);
    // Name lookup is case-sensitive.
    EXPECT_EQ(mapping.GetTopic(wxS("idh_open")), -1);
    // Books are now keyed by secondary numbers: 2002 has the book, primary 100 has none.
    EXPECT_EQ(mapping.GetBookForTopic(2002), wxS("guide.htb"));
    EXPECT_EQ(mapping.GetBookForTopic(100), wxString());

    // Clear returns the mapping to the state of a fresh, empty one.
    mapping.Clear();
    EXPECT_FALSE(mapping.IsValid());
    EXPECT_EQ(mapping.MapTopic(100), 100);
    EXPECT_EQ(mapping.GetTopic(wxS("IDH_OPEN")), -1);
    EXPECT_EQ(mapping.GetBookForTopic(2002), wxString());
}

TEST_F(HelpTopicMappingFromArchives, WithoutAUsableSecondaryOnlyPrimaryTopicsAreRecorded)
{
    struct Case
    {
        const char* secondaryArchive;
        const char* secondaryArray;
        const char* why;
    };
    // Every way the secondary can be unusable still succeeds and gives the primary-only result,
    // book included.
    const Case cases[] = {
        {"", "secondary.h", "no secondary archive named"},
        {"nowhere.zip", "secondary.h", "the secondary archive is missing"},
        {"secondary.zip", "missing.h", "the secondary array is missing"},
        {"secondary.zip", "blank.h", "the secondary array is empty"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        wxHelpTopicMapping mapping;
        ASSERT_TRUE(mapping.CreateMapping(dir, wxS("primary.zip"), c.secondaryArchive, wxS("primary.h"),
                                          c.secondaryArray, wxS("guide.htb")));
        ExpectPrimaryOnly(mapping, wxS("guide.htb"));
    }

    wxHelpTopicMapping bookless;
    // With no book name, topics are recorded without one.
    ASSERT_TRUE(bookless.CreateMapping(dir, wxS("primary.zip"), wxString(), wxS("primary.h"), wxString(), wxString()));
    ExpectPrimaryOnly(bookless, wxString());
}

TEST_F(HelpTopicMappingFromArchives, CallsAddToWhatIsRecorded)
{
    ASSERT_TRUE(WriteZip(dir + wxS("/other.zip"), {{"other.h", "#define IDH_PRINT 300\n#define IDH_OPEN 301\n"}}));
    wxHelpTopicMapping mapping;
    ASSERT_TRUE(
        mapping.CreateMapping(dir, wxS("primary.zip"), wxString(), wxS("primary.h"), wxString(), wxS("main.htb")));
    // The second call adds to the first: names from both remain, a name in both (IDH_OPEN) takes
    // the later number 301, and each topic keeps its own call's book.
    ASSERT_TRUE(mapping.CreateMapping(dir, wxS("other.zip"), wxString(), wxS("other.h"), wxString(), wxS("other.htb")));
    EXPECT_EQ(mapping.GetTopic(wxS("IDH_SAVE")), 101);
    EXPECT_EQ(mapping.GetTopic(wxS("IDH_PRINT")), 300);
    EXPECT_EQ(mapping.GetTopic(wxS("IDH_OPEN")), 301);
    EXPECT_EQ(mapping.GetBookForTopic(101), wxS("main.htb"));
    EXPECT_EQ(mapping.GetBookForTopic(300), wxS("other.htb"));

    // Nothing to read: nothing added, still a success.
    wxHelpTopicMapping empty;
    // A missing primary archive and an array without topics both return true, add nothing and
    // leave the mapping invalid.
    EXPECT_TRUE(empty.CreateMapping(dir, wxS("nowhere.zip"), wxString(), wxS("primary.h"), wxString(), wxS("b")));
    EXPECT_TRUE(empty.CreateMapping(dir, wxS("primary.zip"), wxString(), wxS("blank.h"), wxString(), wxS("b")));
    EXPECT_EQ(empty.GetTopic(wxS("IDH_OPEN")), -1);
    EXPECT_FALSE(empty.IsValid());
}

} // namespace
