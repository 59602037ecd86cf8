/*
 * Tests wxPersistentStringChoiceHelper, which keeps choices in their stored, untranslated form and
 * offers them to the user translated. The fixture loads a German table and adds four options, with
 * Blue marked hidden, so three choices are shown. Custom has no translation and is shown
 * unchanged. The tests map shown text and indexes back to stored values, pick the initial choice
 * from the stored value, then the default, then the first choice, and check Copy and Clear.
 */
#include <ostream>

#include <gtest/gtest.h>

#include <wx/translation.h>

#include "uiutils/persistentchoice.h"
#include "support/testenv.h"
#include "support/translations.h"

namespace {

class PersistentChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every expectation compares translated text, so the fixture stops here if the table is
        // not active.
        ASSERT_TRUE(m_translations.IsLoaded());
        ASSERT_EQ(wxGetTranslation(wxS("Red")), wxS("Rot"));

        m_helper.AddOption(wxS("Red"));
        m_helper.AddOption(wxS("Green"));
        // The true flag hides Blue: it is left out of the shown choices and cannot be found by its
        // translation.
        m_helper.AddOption(wxS("Blue"), true);
        m_helper.AddOption(wxS("Custom"));
    }

    // kGreen is the table's translation of Green, built from UTF-8 bytes so it compares equal to
    // what wxGetTranslation returns.
    const wxString kGreen = wxString::FromUTF8("Gr\xC3\xBCn");
    GermanTranslations m_translations{{{"Red", "Rot"}, {"Green", "Gr\xC3\xBCn"}, {"Blue", "Blau"}, {"Yellow", "Gelb"}}};
    wxPersistentStringChoiceHelper m_helper;
};

TEST_F(PersistentChoiceTest, OffersTranslatedVisibleChoices)
{
    const wxArrayString choices = m_helper.GetTranslatedChoices();
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0], wxS("Rot"));
    EXPECT_EQ(choices[1], kGreen);
    // wxGetTranslation returns a string with no table entry unchanged, which is why Custom shows
    // as itself.
    EXPECT_EQ(choices[2], wxS("Custom"));
}

TEST_F(PersistentChoiceTest, MapsShownChoiceBackToStoredForm)
{
    EXPECT_EQ(m_helper.GetUntranslatedChoice(kGreen), wxS("Green"));
    EXPECT_EQ(m_helper.GetUntranslatedChoice(wxString(wxS("Custom"))), wxS("Custom"));
    EXPECT_EQ(m_helper.GetUntranslatedChoice(wxString(wxS("Blau"))), wxString()) << "hidden";
    // Only the shown text maps back. The stored form and the text of a hidden choice both give an
    // empty string.
    EXPECT_EQ(m_helper.GetUntranslatedChoice(wxString(wxS("Green"))), wxString()) << "not what is shown";

    // Indexes count shown choices only, so 2 is Custom and not the hidden Blue, and 3 is past the
    // end.
    const char* const byIndex[] = {"Red", "Green", "Custom", ""};
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(m_helper.GetUntranslatedChoice(index), wxString::FromUTF8(byIndex[index])) << index;
    EXPECT_EQ(m_helper.GetUntranslatedChoice(-1), wxString());
}

struct InitialCase
{
    const char* stored;
    const char* defaultChoice;
    const char* shown;
    int index;
};

std::ostream& operator<<(std::ostream& out, const InitialCase& c)
{
    // gtest uses this to name the failing parameter in its output.
    return out << "stored \"" << c.stored << "\" default \"" << c.defaultChoice << "\"";
}

class InitialChoiceTest : public PersistentChoiceTest, public ::testing::WithParamInterface<InitialCase>
{
};

TEST_P(InitialChoiceTest, ShowsStoredElseDefaultElseFirst)
{
    const InitialCase& c = GetParam();
    // An empty default string means there is no default.
    m_helper.SetDefaultChoice(wxString::FromUTF8(c.defaultChoice));
    EXPECT_EQ(m_helper.GetInitialChoice(wxString::FromUTF8(c.stored)), wxString::FromUTF8(c.shown));
    EXPECT_EQ(m_helper.GetInitialChoiceIndex(wxString::FromUTF8(c.stored)), c.index);
}

// For example, Purple is no stored choice, so the default Green is used and shown as its
// translation at index 1. With no default either, the first choice, Red, is shown at 0.
INSTANTIATE_TEST_SUITE_P(Cases, InitialChoiceTest,
                         ::testing::Values(InitialCase{"Green", "Red", "Gr\xC3\xBCn", 1},
                                           InitialCase{"Custom", "", "Custom", 2},
                                           // Hidden or unknown stored values fall back.
                                           InitialCase{"Blue", "Custom", "Custom", 2},
                                           InitialCase{"Purple", "Green", "Gr\xC3\xBCn", 1},
                                           InitialCase{"Purple", "", "Rot", 0},
                                           // A stored translation is not a stored value.
                                           InitialCase{"Rot", "Custom", "Custom", 2},
                                           // A default that is no choice is shown but has no index.
                                           InitialCase{"Purple", "Yellow", "Gelb", 0}));

TEST_F(PersistentChoiceTest, EmptyHelperAndCopies)
{
    wxPersistentStringChoiceHelper empty;
    EXPECT_EQ(empty.GetInitialChoice(wxS("Red")), wxString());
    // With no choices, the index is still 0 and the shown text is empty.
    EXPECT_EQ(empty.GetInitialChoiceIndex(wxS("Red")), 0);
    EXPECT_TRUE(empty.GetTranslatedChoices().empty());

    m_helper.SetDefaultChoice(wxS("Custom"));
    wxPersistentStringChoiceHelper copy;
    // Copy takes the choices, the hidden flags and the default. Clearing the original afterwards
    // shows that the copy does not share them.
    copy.Copy(m_helper);
    m_helper.Clear();
    EXPECT_TRUE(m_helper.GetTranslatedChoices().empty());
    EXPECT_EQ(copy.GetTranslatedChoices().size(), 3u);
    EXPECT_EQ(copy.GetUntranslatedChoice(wxString(wxS("Blau"))), wxString()) << "hidden flags are copied";
    // Purple is unknown, so the copy falls back to the default it copied.
    EXPECT_EQ(copy.GetInitialChoice(wxS("Purple")), wxS("Custom"));
}

} // namespace
