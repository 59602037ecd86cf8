#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include "uiutils/listctrlutils.h"
#include "support/testenv.h"

namespace {

const int kColumnWidths[] = {50, 80, 100};
const int kItems = 4;

// A report view with three columns of known widths and four rows whose
// cells read "row,column".
class ListCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("list"), wxDefaultPosition, wxSize(400, 300));
        m_list = new wxListCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
        for (int column = 0; column < 3; ++column)
            m_list->AppendColumn(wxString::Format(wxS("C%d"), column), wxLIST_FORMAT_LEFT, kColumnWidths[column]);
        for (int row = 0; row < kItems; ++row)
        {
            m_list->InsertItem(row, wxString::Format(wxS("%d,0"), row));
            for (int column = 1; column < 3; ++column)
                m_list->SetItem(row, column, wxString::Format(wxS("%d,%d"), row, column));
        }
    }

    void TearDown() override { delete m_frame; }

    std::vector<long> Selected() const
    {
        std::vector<long> selected;
        for (long item = 0; item < m_list->GetItemCount(); ++item)
            if (m_list->GetItemState(item, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED)
                selected.push_back(item);
        return selected;
    }

    void Select(std::initializer_list<long> items)
    {
        for (long item : items)
            m_list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    wxFrame* m_frame = nullptr;
    wxListCtrl* m_list = nullptr;
};

TEST_F(ListCtrlTest, ItemTextOfAnyColumn)
{
    struct Case
    {
        long item;
        int column;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {0, 0, wxS("0,0")},
        {2, 1, wxS("2,1")},
        {3, 2, wxS("3,2")},
        // Rows and columns the control does not have.
        {kItems, 0, wxS("")},
        {-1, 0, wxS("")},
        {0, 3, wxS("")},
        {1, -1, wxS("")},
        {100, 100, wxS("")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format(wxS("item %ld column %d"), c.item, c.column).utf8_string());
        EXPECT_EQ(ListCtrlUtilities::GetItemTextColumn(*m_list, c.item, c.column), c.expected);
    }
}

TEST_F(ListCtrlTest, SelectItemAddsOrReplaces)
{
    Select({0, 2});

    EXPECT_TRUE(ListCtrlUtilities::SelectItem(*m_list, 3, false));
    EXPECT_EQ(Selected(), (std::vector<long>{0, 2, 3}));

    EXPECT_TRUE(ListCtrlUtilities::SelectItem(*m_list, 1, true));
    EXPECT_EQ(Selected(), (std::vector<long>{1}));

    EXPECT_TRUE(ListCtrlUtilities::SelectItem(*m_list, 1, true)) << "already the only one";
    EXPECT_EQ(Selected(), (std::vector<long>{1}));

    Select({0, 3});
    EXPECT_TRUE(ListCtrlUtilities::SelectItem(*m_list, 3, true)) << "one of those selected";
    EXPECT_EQ(Selected(), (std::vector<long>{3}));
}

TEST_F(ListCtrlTest, SelectingMissingItemChangesNothing)
{
    Select({1, 2});
    for (long item : {-1L, long(kItems), 1000L})
    {
        SCOPED_TRACE(item);
        EXPECT_FALSE(ListCtrlUtilities::SelectItem(*m_list, item, true));
        EXPECT_EQ(Selected(), (std::vector<long>{1, 2}));
    }
}

TEST_F(ListCtrlTest, SelectionIsLowestSelectedItem)
{
    EXPECT_EQ(ListCtrlUtilities::GetSelection(*m_list), -1);
    Select({3});
    EXPECT_EQ(ListCtrlUtilities::GetSelection(*m_list), 3);
    Select({1});
    EXPECT_EQ(ListCtrlUtilities::GetSelection(*m_list), 1);
    m_list->SetItemState(1, 0, wxLIST_STATE_SELECTED);
    m_list->SetItemState(3, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    EXPECT_EQ(ListCtrlUtilities::GetSelection(*m_list), 3);

    m_list->DeleteAllItems();
    EXPECT_EQ(ListCtrlUtilities::GetSelection(*m_list), -1);
}

struct ColumnCase
{
    int columnCount;
    int x;
    int expected;
};

std::ostream& operator<<(std::ostream& out, const ColumnCase& c)
{
    return out << c.columnCount << " columns, x " << c.x;
}

class FindColumnTest : public ListCtrlTest, public ::testing::WithParamInterface<ColumnCase>
{
};

TEST_P(FindColumnTest, FirstColumnWhoseRightEdgeReachesX)
{
    ASSERT_EQ(m_list->GetColumnWidth(1), kColumnWidths[1]);
    const ColumnCase& c = GetParam();
    EXPECT_EQ(ListCtrlUtilities::FindColumn(*m_list, c.columnCount, c.x), c.expected);
}

// Right edges at 50, 130 and 230.
const ColumnCase kColumnCases[] = {
    {3, -10, 0},
    {3, 0, 0},
    {3, 50, 0},
    {3, 51, 1},
    {3, 130, 1},
    {3, 131, 2},
    {3, 230, 2},
    {3, 231, 0},
    {2, 131, 0},
    {2, 100, 1},
    {1, 60, 0},
    {0, 10, 0},
    // More columns than the control has.
    {5, 200, 2},
    {5, 500, 0},
};

INSTANTIATE_TEST_SUITE_P(ListCtrlUtilities, FindColumnTest, ::testing::ValuesIn(kColumnCases));

} // namespace
