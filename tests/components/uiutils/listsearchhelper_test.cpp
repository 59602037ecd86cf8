#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>

#include "uiutils/listsearchhelper.h"
#include "support/testenv.h"

namespace {

const int kNextId = wxID_HIGHEST + 10;
const int kPreviousId = wxID_HIGHEST + 11;

// Searches a list box for items containing the text and selects matches in
// it, as a real list panel would.
class ListBoxSearch : public wxListSearchHelper
{
public:
    ListBoxSearch(wxSearchCtrl* search, wxListBox* list) : wxListSearchHelper(search, list), m_list(list) {}

    std::vector<wxString> searches;

protected:
    bool DoSearch(const wxString& text) override
    {
        searches.push_back(text);
        wxArrayString matches;
        for (const wxString& item : m_list->GetStrings())
            if (!text.empty() && item.Contains(text))
                matches.Add(item);
        SetSearchResults(matches, true);
        return HasMatches();
    }

    bool DoSelect(const wxString& match) override { return m_list->SetStringSelection(match); }

private:
    wxListBox* m_list;
};

class ListSearchHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("search"));
        m_search = new wxSearchCtrl(m_frame, wxID_ANY);
        const wxString items[] = {wxS("apple"), wxS("banana"), wxS("band"), wxS("cherry"), wxS("can")};
        m_list = new wxListBox(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 5, items);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_search, wxSizerFlags().Expand());
        sizer->Add(m_list, wxSizerFlags(1).Expand());
        m_frame->SetSizer(sizer);
    }

    void TearDown() override { delete m_frame; }

    wxString Selected() const { return m_list->GetStringSelection(); }

    // Enter in a GTK search control arrives as this event (simulated key
    // presses would race with other tests' windows for the focus).
    void PressEnter()
    {
        wxCommandEvent event(wxEVT_TEXT_ENTER, m_search->GetId());
        event.SetEventObject(m_search);
        event.SetString(m_search->GetValue());
        m_search->ProcessWindowEvent(event);
    }

    bool Enabled(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
        return event.GetSetEnabled() && event.GetEnabled();
    }

    bool Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        return m_frame->ProcessWindowEvent(event);
    }

    wxFrame* m_frame = nullptr;
    wxSearchCtrl* m_search = nullptr;
    wxListBox* m_list = nullptr;
};

enum class Step
{
    Next,
    Previous,
    First
};

struct NavigationCase
{
    Step step;
    bool moved;
    int index;
    const char* selected;
    bool canNext;
    bool canPrevious;
    bool atEnd;
};

std::ostream& operator<<(std::ostream& out, const NavigationCase& c)
{
    return out << "to " << c.index;
}

TEST_F(ListSearchHelperTest, StepsThroughMatches)
{
    ListBoxSearch helper(m_search, m_list);
    wxArrayString matches;
    matches.Add(wxS("banana"));
    matches.Add(wxS("band"));
    matches.Add(wxS("can"));
    helper.SetSearchResults(matches, true);
    EXPECT_EQ(helper.GetCurrentIndex(), 0);
    EXPECT_EQ(Selected(), wxS("banana"));

    const NavigationCase steps[] = {
        {Step::Previous, false, 0, "banana", true, false, false}, {Step::Next, true, 1, "band", true, true, false},
        {Step::Next, true, 2, "can", false, true, true},          {Step::Next, false, 2, "can", false, true, true},
        {Step::Previous, true, 1, "band", true, true, false},     {Step::First, true, 0, "banana", true, false, false},
    };
    for (const NavigationCase& c : steps)
    {
        SCOPED_TRACE(testing::PrintToString(c));
        const bool moved = c.step == Step::Next       ? helper.Next()
                           : c.step == Step::Previous ? helper.Previous()
                                                      : helper.First();
        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(helper.GetCurrentIndex(), c.index);
        EXPECT_EQ(Selected(), wxString::FromUTF8(c.selected));
        EXPECT_EQ(helper.CanGoNext(), c.canNext);
        EXPECT_EQ(helper.CanGoPrevious(), c.canPrevious);
        EXPECT_EQ(helper.IsAtEnd(), c.atEnd);
    }
}

TEST_F(ListSearchHelperTest, NoMatchesOrNoSelectionRequested)
{
    ListBoxSearch helper(m_search, m_list);
    helper.SetSearchResults(wxArrayString(), true);
    EXPECT_FALSE(helper.HasMatches());
    EXPECT_EQ(helper.GetCurrentIndex(), -1);
    EXPECT_FALSE(helper.First());
    EXPECT_FALSE(helper.Next());
    EXPECT_FALSE(helper.Previous());
    EXPECT_FALSE(helper.IsAtEnd());
    EXPECT_EQ(m_list->GetSelection(), wxNOT_FOUND);

    wxArrayString matches;
    matches.Add(wxS("cherry"));
    helper.SetSearchResults(matches, false);
    EXPECT_EQ(helper.GetCurrentIndex(), 0);
    EXPECT_TRUE(helper.IsAtEnd());
    EXPECT_EQ(m_list->GetSelection(), wxNOT_FOUND) << "selecting the first match was not asked for";
}

TEST_F(ListSearchHelperTest, EnterSearchesThenStepsAndWraps)
{
    ListBoxSearch helper(m_search, m_list);
    m_search->ChangeValue(wxS("an"));

    const char* const expected[] = {"banana", "band", "can", "banana", "band"};
    for (const char* selection : expected)
    {
        PressEnter();
        EXPECT_EQ(Selected(), wxString::FromUTF8(selection));
    }
    EXPECT_EQ(helper.searches, std::vector<wxString>{wxS("an")}) << "the same text is searched once";

    m_search->ChangeValue(wxS("ch"));
    PressEnter();
    EXPECT_EQ(Selected(), wxS("cherry"));
    EXPECT_EQ(helper.searches, (std::vector<wxString>{wxS("an"), wxS("ch")}));
}

TEST_F(ListSearchHelperTest, NavigationCommandsFollowMatches)
{
    ListBoxSearch helper(m_search, m_list);
    helper.BindNavigationCommands(m_frame, kNextId, kPreviousId);
    EXPECT_FALSE(Enabled(kNextId));
    EXPECT_FALSE(Enabled(kPreviousId));

    m_search->ChangeValue(wxS("an"));
    helper.Search();
    EXPECT_TRUE(Enabled(kNextId));
    EXPECT_FALSE(Enabled(kPreviousId));

    EXPECT_TRUE(Command(kNextId));
    EXPECT_TRUE(Command(kNextId));
    EXPECT_EQ(Selected(), wxS("can"));
    EXPECT_FALSE(Enabled(kNextId));
    EXPECT_TRUE(Enabled(kPreviousId));
    EXPECT_TRUE(Command(kPreviousId));
    EXPECT_EQ(Selected(), wxS("band"));
}

TEST_F(ListSearchHelperTest, ControlsAndHelperMayGoFirst)
{
    {
        ListBoxSearch helper(m_search, m_list);
        helper.BindNavigationCommands(m_frame, kNextId, kPreviousId);
    }
    // The helper is gone: its commands and Enter handling went with it.
    EXPECT_FALSE(Command(kNextId));
    m_search->ChangeValue(wxS("an"));
    PressEnter();
    EXPECT_EQ(m_list->GetSelection(), wxNOT_FOUND);

    ListBoxSearch helper(m_search, m_list);
    m_search->Destroy();
    EXPECT_EQ(helper.GetSearchCtrl(), nullptr);
    EXPECT_FALSE(helper.Search());
    EXPECT_EQ(helper.searches, std::vector<wxString>{wxString()});
}

} // namespace
