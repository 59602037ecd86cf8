// The application's names for the list-control helpers.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include "app/listctrlaliases.h"

namespace {

// Fixture with a report-style list in its own frame: three columns 50, 60 and 70 pixels wide, and
// five rows whose cells read a0/b0/c0 through a4/b4/c4.
class ListControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("list"));
        m_list = new wxListCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200), wxLC_REPORT);
        const int widths[] = {50, 60, 70};
        for (int column = 0; column < 3; ++column)
            m_list->InsertColumn(column, wxString::Format(wxS("C%d"), column), wxLIST_FORMAT_LEFT, widths[column]);
        for (long item = 0; item < 5; ++item)
        {
            m_list->InsertItem(item, wxString::Format(wxS("a%ld"), item));
            m_list->SetItem(item, 1, wxString::Format(wxS("b%ld"), item));
            m_list->SetItem(item, 2, wxString::Format(wxS("c%ld"), item));
        }
    }

    // Destroying the frame also destroys the list, which is its child.
    void TearDown() override { m_frame->Destroy(); }

    // Scans every row in order, so the result is sorted ascending and can be compared with a
    // literal vector.
    std::vector<long> Selected() const
    {
        std::vector<long> items;
        for (long item = 0; item < m_list->GetItemCount(); ++item)
            if (m_list->GetItemState(item, wxLIST_STATE_SELECTED))
                items.push_back(item);
        return items;
    }

    wxFrame* m_frame = nullptr;
    wxListCtrl* m_list = nullptr;
};

TEST_F(ListControl, ItemTextByColumn)
{
    struct Case
    {
        long item;
        int column;
        const char* text;
    };
    // Rows 5 and -1, and columns 3 and -1, are out of range; each is expected to give an empty
    // string.
    const Case cases[] = {
        {0, 0, "a0"}, {3, 1, "b3"}, {4, 2, "c4"}, {5, 0, ""}, {-1, 0, ""}, {1, 3, ""}, {1, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxListCtrlGetItemTextColumn(*m_list, c.item, c.column), wxString::FromUTF8(c.text))
            << c.item << "," << c.column;
}

TEST_F(ListControl, SelectsWithOrWithoutDeselectingOthers)
{
    EXPECT_EQ(wxListCtrlGetSelection(*m_list), -1);

    EXPECT_TRUE(wxListCtrlSelectItem(*m_list, 3, false));
    EXPECT_TRUE(wxListCtrlSelectItem(*m_list, 1, false));
    EXPECT_EQ(Selected(), (std::vector<long>{1, 3}));
    // With rows 1 and 3 selected, the expected answer is the first selected row in row order.
    EXPECT_EQ(wxListCtrlGetSelection(*m_list), 1);

    EXPECT_TRUE(wxListCtrlSelectItem(*m_list, 4, true));
    EXPECT_EQ(Selected(), (std::vector<long>{4}));
    EXPECT_EQ(wxListCtrlGetSelection(*m_list), 4);

    // Out-of-range rows return false and leave the selection untouched, even with the deselect
    // flag set.
    EXPECT_FALSE(wxListCtrlSelectItem(*m_list, 5, true));
    EXPECT_FALSE(wxListCtrlSelectItem(*m_list, -1, true));
    EXPECT_EQ(Selected(), (std::vector<long>{4}));
}

TEST_F(ListControl, FindsTheColumnAtAPosition)
{
    struct Case
    {
        int count;
        int x;
        int column;
    };
    // The cumulative widths 50, 110 and 180 make column 0 cover x up to 50, column 1 cover 51 to
    // 110 and column 2 cover 111 to 180, each right edge included. x beyond the counted columns, a
    // negative x, or a count of 0 gives 0. A count of 2 stops at 110, so x 111 gives 0. A count of
    // 9 acts like the 3 real columns.
    const Case cases[] = {
        {3, 30, 0},  {3, 50, 0}, {3, 51, 1}, {3, 110, 1}, {3, 111, 2}, {3, 180, 2}, {3, 181, 0},
        {3, 500, 0}, {3, -5, 0}, {0, 30, 0}, {2, 111, 0}, {1, 51, 0},  {9, 180, 2}, {9, 181, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxListCtrlFindColumn(*m_list, c.count, c.x), c.column) << c.count << " columns, x " << c.x;
}

} // namespace
