/*
 * Exercises the window-tree helpers of UIUtilities against real wxWidgets windows. Covered are hit
 * testing by screen point, ancestor and descendant checks, finding book pages and enclosing
 * notebooks, selecting enclosing AUI tabs, finding descendants by class, the text-focus window of
 * combo controls, modal-dialog detection, the colour picker, bold heading fonts and the clipboard.
 * Fixtures build small window trees in SetUp and free them by deleting the frame in TearDown.
 * Shown layouts wait on WaitUntilPlaced before any screen coordinates are used. Parameterised
 * suites repeat the same checks over book kinds, a bool flag and both clipboard entry points.
 */
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/choicebk.h>
#include <wx/clipbrd.h>
#include <wx/colordlg.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbook.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "support/dialogs.h"
#include "support/testenv.h"
#include "uiutils/uiutils.h"

namespace {

// A screen point inside window, at this offset from its top-left corner.
wxPoint ScreenPoint(wxWindow* window, int x = 5, int y = 5)
{
    // The defaults of 5,5 put the point just inside the top-left corner, so any window bigger than
    // 5 pixels each way contains it; a window at screen (100,200) gives (105,205).
    return window->GetScreenPosition() + wxPoint(x, y);
}

// ---------------------------------------------------------------------------
// Hit testing

// A frame with overlapping siblings, hidden windows and a notebook whose
// pages cover the same rectangle, all placed by hand:
//
//   frame
//     left (0,0 300x400)
//       button (10,10 100x30)
//       under (50,100 100x100)          overlapped by over
//       over (100,150 100x100)
//         deep (10,10 50x30)
//       hidden (10,300 100x30)          not shown
//       hiddenPanel (150,300 100x80)    not shown
//         inHidden (10,10 50x30)
//     notebook (300,0 300x400)
//       page0 > button0 (10,10 120x30)
//       page1 > button1 (10,10 120x30)
class HitTest : public ::testing::Test
{
protected:
    // Every child gets a fixed position and size instead of a sizer, so the rectangles sketched
    // above hold and the tests can aim at them.
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("hits"), wxPoint(40, 40), wxDefaultSize);
        // Sets the client size rather than the frame size, so the two 300-wide columns fill the
        // inside exactly whatever the decorations.
        m_frame->SetClientSize(600, 400);
        m_left = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 400));
        m_button = new wxButton(m_left, wxID_ANY, wxS("Button"), wxPoint(10, 10), wxSize(100, 30));
        m_under = new wxPanel(m_left, wxID_ANY, wxPoint(50, 100), wxSize(100, 100));
        m_over = new wxPanel(m_left, wxID_ANY, wxPoint(100, 150), wxSize(100, 100));
        m_deep = new wxButton(m_over, wxID_ANY, wxS("Deep"), wxPoint(10, 10), wxSize(50, 30));
        m_hidden = new wxButton(m_left, wxID_ANY, wxS("Hidden"), wxPoint(10, 300), wxSize(100, 30));
        // Hidden after creation, so it keeps its rectangle and the tests can still aim at where it
        // lies.
        m_hidden->Hide();
        m_hiddenPanel = new wxPanel(m_left, wxID_ANY, wxPoint(150, 300), wxSize(100, 80));
        m_inHidden = new wxButton(m_hiddenPanel, wxID_ANY, wxS("In hidden"), wxPoint(10, 10), wxSize(50, 30));
        // Only the panel is hidden and its button stays shown itself, which separates a hidden
        // window from a shown one inside a hidden parent.
        m_hiddenPanel->Hide();

        m_notebook = new wxNotebook(m_frame, wxID_ANY, wxPoint(300, 0), wxSize(300, 400));
        for (int page = 0; page < 2; ++page)
        {
            m_pages[page] = new wxPanel(m_notebook);
            m_pageButtons[page] =
                new wxButton(m_pages[page], wxID_ANY, wxS("On page"), wxPoint(10, 10), wxSize(120, 30));
            m_notebook->AddPage(m_pages[page], page ? wxS("Second") : wxS("First"));
        }
        m_frame->Show();
        // Screen positions mean nothing until the frame has been placed; ASSERT so no case runs
        // against stale coordinates.
        ASSERT_TRUE(WaitUntilPlaced(m_frame, m_deep));
        // Once both pages have been shown they cover the same rectangle.
        m_notebook->SetSelection(1);
        // Waiting after each selection lets each page be laid out. Ending on page 0 leaves it
        // selected while page 1 sits hidden at the same place.
        ASSERT_TRUE(WaitUntilPlaced(m_frame, m_pageButtons[1]));
        m_notebook->SetSelection(0);
        ASSERT_TRUE(WaitUntilPlaced(m_frame, m_pageButtons[0]));
    }

    // Deleting the frame takes every child window with it.
    void TearDown() override { delete m_frame; }

public:
    // Public so that the free function Name can map these pointers to labels.
    wxFrame* m_frame = nullptr;
    wxPanel* m_left = nullptr;
    wxButton* m_button = nullptr;
    wxPanel* m_under = nullptr;
    wxPanel* m_over = nullptr;
    wxButton* m_deep = nullptr;
    wxButton* m_hidden = nullptr;
    wxPanel* m_hiddenPanel = nullptr;
    wxButton* m_inHidden = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxPanel* m_pages[2] = {};
    wxButton* m_pageButtons[2] = {};
};

// Names the windows of the fixture for failure messages.
std::string Name(const HitTest& t, wxWindow* window);

TEST_F(HitTest, DeepestShownWindowUnderPoint)
{
    struct Case
    {
        const char* what;
        wxPoint point;
        bool includeHidden;
        int depth;
        wxWindow* expected;
    };
    // Points and preconditions are worked out and ASSERTed first, so a case fails on the helper's
    // behaviour rather than on a layout that differs from the sketch.
    const wxPoint onDeep = ScreenPoint(m_deep);
    const wxPoint onPage = ScreenPoint(m_pageButtons[0]);
    // 25,45 inside over is 125,195 in left. That lies inside under (x 50..150, y 100..200) but
    // below deep (x 110..160, y 160..190).
    const wxPoint inOverlap = ScreenPoint(m_over, 25, 45);
    ASSERT_TRUE(m_under->GetScreenRect().Contains(inOverlap));
    ASSERT_FALSE(m_deep->GetScreenRect().Contains(inOverlap));
    ASSERT_TRUE(m_pageButtons[1]->GetScreenRect().Contains(onPage));
    // Depth counts levels from the starting window: 0 is the frame, each step goes one child
    // closer to the point, -1 means no limit, and a depth past the deepest hit gives the deepest
    // hit. With includeHidden set, hidden windows and their children are searched, but a
    // notebook's unselected page still is not.
    const Case cases[] = {
        {"a control", ScreenPoint(m_button), false, -1, m_button},
        {"empty part of a panel", ScreenPoint(m_left, 250, 50), false, -1, m_left},
        {"overlap goes to the later sibling", inOverlap, false, -1, m_over},
        {"two levels down", onDeep, false, -1, m_deep},
        {"hidden control", ScreenPoint(m_hidden), false, -1, m_left},
        {"hidden control asked for", ScreenPoint(m_hidden), true, -1, m_hidden},
        {"shown control in hidden panel", ScreenPoint(m_inHidden), false, -1, m_left},
        {"shown control in hidden panel asked for", ScreenPoint(m_inHidden), true, -1, m_inHidden},
        {"depth 0", onDeep, false, 0, m_frame},
        {"depth 1", onDeep, false, 1, m_left},
        {"depth 2", onDeep, false, 2, m_over},
        {"depth 3", onDeep, false, 3, m_deep},
        {"depth beyond the tree", onDeep, false, 10, m_deep},
        {"page control", onPage, false, -1, m_pageButtons[0]},
        {"page control, depth 1", onPage, false, 1, m_notebook},
        {"page control, depth 2", onPage, false, 2, m_pages[0]},
        {"other page not searched even when hidden ones are", onPage, true, -1, m_pageButtons[0]},
        {"outside the frame", m_frame->GetScreenRect().GetBottomRight() + wxPoint(5, 5), false, -1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Comparing names instead of pointers makes a failure print which window was found.
        EXPECT_EQ(Name(*this, UIUtilities::ChildWindowFromPoint(m_frame, c.point, c.includeHidden, c.depth)),
                  Name(*this, c.expected));
    }
}

std::string Name(const HitTest& t, wxWindow* window)
{
    // Rebuilt on each call from the fixture's current pointers. Null has its own entry, so an
    // expected nullptr prints as null.
    const std::map<wxWindow*, const char*> names = {
        {nullptr, "null"},
        {t.m_frame, "frame"},
        {t.m_left, "left"},
        {t.m_button, "button"},
        {t.m_under, "under"},
        {t.m_over, "over"},
        {t.m_deep, "deep"},
        {t.m_hidden, "hidden"},
        {t.m_hiddenPanel, "hiddenPanel"},
        {t.m_inHidden, "inHidden"},
        {t.m_notebook, "notebook"},
        {t.m_pages[0], "page0"},
        {t.m_pages[1], "page1"},
        {t.m_pageButtons[0], "button0"},
        {t.m_pageButtons[1], "button1"},
    };
    const auto name = names.find(window);
    // Any window outside the fixture, such as a control's internal child, prints as another
    // window.
    return name == names.end() ? "another window" : name->second;
}

TEST_F(HitTest, NotebookSearchesOnlyItsSelectedPage)
{
    const wxPoint point = ScreenPoint(m_pageButtons[0]);
    // Without this overlap the test could not tell which page was searched.
    ASSERT_TRUE(m_pageButtons[1]->GetScreenRect().Contains(point)) << "the pages lie on top of each other";

    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(m_frame, point), m_pageButtons[0]);
    m_notebook->SetSelection(1);
    ASSERT_TRUE(WaitUntilPlaced(m_frame, m_pageButtons[1]));
    // After switching, the same point hits the other page's button, so the search follows the
    // current selection.
    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(m_frame, point), m_pageButtons[1]);
    // With hidden windows included, page 0, now unselected, is still not searched.
    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(m_frame, point, true), m_pageButtons[1]);

    // The tabs are the notebook's own.
    const wxPoint onTabs = m_notebook->GetScreenPosition() + wxPoint(5, 3);
    // The point is checked to lie outside the selected page, which leaves the notebook itself as
    // the only candidate.
    ASSERT_FALSE(m_pages[1]->GetScreenRect().Contains(onTabs));
    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(m_frame, onTabs), m_notebook);
}

TEST_F(HitTest, StartingWindowMustQualifyItself)
{
    // The start window is judged like any other: a hidden start gives null unless hidden windows
    // are asked for.
    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(m_hidden, ScreenPoint(m_hidden)), nullptr);
    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(m_hidden, ScreenPoint(m_hidden), true), m_hidden);
    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(m_over, ScreenPoint(m_button)), nullptr) << "point outside it";
    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(m_over, ScreenPoint(m_deep)), m_deep);
    // A null start gives null rather than a search of all top-level windows.
    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(nullptr, ScreenPoint(m_deep)), nullptr);
}

TEST_F(HitTest, AllTopLevelWindowsLastCreatedFirst)
{
    // A second frame over the right half of the first, then a hidden third
    // one in the same place.
    wxFrame* second = new wxFrame(nullptr, wxID_ANY, wxS("second"), wxDefaultPosition, wxDefaultSize);
    // unique_ptr deletes the second frame even when an ASSERT returns early; the fixture's frame
    // is still deleted in TearDown.
    std::unique_ptr<wxFrame> secondOwner(second);
    second->SetClientSize(200, 200);
    wxPanel* secondTop = new wxPanel(second, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    // Owned by second and never referred to again; it only fills the lower half of the client
    // area.
    new wxPanel(second, wxID_ANY, wxPoint(0, 100), wxSize(200, 100));
    // Puts second's top-left corner 20,60 into the notebook, so it overlaps the right half of the
    // first frame.
    second->Move(m_notebook->GetScreenPosition() + wxPoint(20, 60));
    second->Show();
    ASSERT_TRUE(WaitUntilPlaced(second, secondTop));

    // Never shown; it lies exactly over second.
    std::unique_ptr<wxFrame> third(
        new wxFrame(nullptr, wxID_ANY, wxS("third"), second->GetPosition(), second->GetSize()));

    const wxPoint inBoth = ScreenPoint(secondTop, 10, 10);
    ASSERT_TRUE(m_frame->GetScreenRect().Contains(inBoth));
    ASSERT_TRUE(third->GetScreenRect().Contains(inBoth));
    // Without a start window, top-level windows are tried from the last created. Third is last but
    // hidden, so second wins and the search goes down to its top panel.
    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(inBoth), secondTop);
    // With hidden windows included, third, created last and with no children, is the answer.
    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(inBoth, true), third.get()) << "hidden windows asked for";
    // Depth 0 stops at the top-level window itself.
    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(inBoth, false, 0), second);

    const wxPoint firstOnly = ScreenPoint(m_deep);
    ASSERT_FALSE(second->GetScreenRect().Contains(firstOnly));
    // Where only the first frame lies, the search falls through to it and reaches the deepest
    // control.
    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(firstOnly), m_deep);
    EXPECT_EQ(UIUtilities::ChildWindowFromPoint(firstOnly, false, 1), m_left);
}

// ---------------------------------------------------------------------------
// Family relations

TEST_F(HitTest, DescendantsFollowTheParentChain)
{
    struct Case
    {
        wxWindow* window;
        wxWindow* ancestor;
        bool expected;
        const char* what;
    };
    // Each row is checked both ways round, so IsDescendant and HasDescendant must agree. A window
    // counts as its own descendant, a page that is not selected still counts, and null on either
    // side gives false.
    const Case cases[] = {
        {m_deep, m_frame, true, "grandchild of the frame"},
        {m_deep, m_over, true, "child"},
        {m_deep, m_under, false, "overlapping sibling of its parent"},
        {m_frame, m_frame, true, "itself"},
        {m_frame, m_deep, false, "the other way round"},
        {m_pageButtons[1], m_notebook, true, "on a page not selected"},
        {m_pageButtons[1], m_left, false, "different branch"},
        {nullptr, m_frame, false, "no window"},
        {m_deep, nullptr, false, "no ancestor"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UIUtilities::IsDescendant(c.window, c.ancestor), c.expected);
        EXPECT_EQ(UIUtilities::HasDescendant(c.ancestor, c.window), c.expected);
    }
}

// ---------------------------------------------------------------------------
// Notebook pages

enum
{
    // Placed above wxID_HIGHEST so the ids cannot clash with the toolkit's stock ids; the next two
    // follow on by one.
    ID_PAGE_ONE = wxID_HIGHEST + 300,
    ID_PAGE_TWO,
    ID_PAGE_THREE,
};

// Holds a name used in test names and a factory that builds one kind of book control under a
// parent.
struct BookKind
{
    const char* name;
    std::function<wxBookCtrlBase*(wxWindow*)> create;
};

std::ostream& operator<<(std::ostream& out, const BookKind& kind)
{
    return out << kind.name;
}

class BookPageTest : public ::testing::TestWithParam<BookKind>
{
protected:
    // Three pages, the second and third both labelled Two, so a label lookup must return the first
    // match; each page panel carries its own id.
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("books"), wxDefaultPosition, wxSize(500, 400));
        m_book = GetParam().create(m_frame);
        const struct
        {
            int id;
            const wchar_t* label;
        } pages[] = {{ID_PAGE_ONE, wxS("One")}, {ID_PAGE_TWO, wxS("Two")}, {ID_PAGE_THREE, wxS("Two")}};
        for (const auto& page : pages)
        {
            wxPanel* panel = new wxPanel(m_book, page.id);
            m_book->AddPage(panel, page.label);
            m_pages.push_back(panel);
        }
        // A child of a page, used to show that only the page windows themselves are found.
        m_inPage = new wxButton(m_pages[1], wxID_ANY, wxS("On page"));
    }

    void TearDown() override { delete m_frame; }

    wxFrame* m_frame = nullptr;
    wxBookCtrlBase* m_book = nullptr;
    std::vector<wxWindow*> m_pages;
    wxButton* m_inPage = nullptr;
};

TEST_P(BookPageTest, FindsPageByLabelIdOrWindow)
{
    // Lookups by label, by window id and by page window share one name; the wxString, wxWindowID
    // and wxWindow* casts pick the overload.
    EXPECT_EQ(UIUtilities::FindNotebookPage(m_book, wxString(wxS("One"))), 0);
    EXPECT_EQ(UIUtilities::FindNotebookPage(m_book, wxString(wxS("Two"))), 1) << "the first of two";
    EXPECT_EQ(UIUtilities::FindNotebookPage(m_book, wxString(wxS("two"))), -1) << "labels match exactly";
    EXPECT_EQ(UIUtilities::FindNotebookPage(m_book, wxString()), -1);

    EXPECT_EQ(UIUtilities::FindNotebookPage(m_book, wxWindowID(ID_PAGE_ONE)), 0);
    EXPECT_EQ(UIUtilities::FindNotebookPage(m_book, wxWindowID(ID_PAGE_THREE)), 2);
    // One past the last page id, so no page has it.
    EXPECT_EQ(UIUtilities::FindNotebookPage(m_book, wxWindowID(ID_PAGE_THREE + 1)), -1);

    EXPECT_EQ(UIUtilities::FindNotebookPage(m_book, m_pages[2]), 2);
    EXPECT_EQ(UIUtilities::FindNotebookPage(m_book, static_cast<wxWindow*>(m_inPage)), -1) << "on a page, not one";
    // The cast makes the null pointer select the window overload.
    EXPECT_EQ(UIUtilities::FindNotebookPage(m_book, static_cast<wxWindow*>(nullptr)), -1);
}

TEST_P(BookPageTest, NoBookNoPage)
{
    wxBookCtrlBase* none = nullptr;
    // A null book gives -1 for each of the three lookups.
    EXPECT_EQ(UIUtilities::FindNotebookPage(none, wxString(wxS("One"))), -1);
    EXPECT_EQ(UIUtilities::FindNotebookPage(none, wxWindowID(ID_PAGE_ONE)), -1);
    EXPECT_EQ(UIUtilities::FindNotebookPage(none, m_pages[0]), -1);
}

// Each factory returns the control as wxBookCtrlBase, so all four kinds run the same tests.
const BookKind kBookKinds[] = {
    {"wxNotebook",
     [](wxWindow* parent) -> wxBookCtrlBase* {
         return new wxNotebook(parent, wxID_ANY);
     }},
    {"wxListbook",
     [](wxWindow* parent) -> wxBookCtrlBase* {
         return new wxListbook(parent, wxID_ANY);
     }},
    {"wxChoicebook",
     [](wxWindow* parent) -> wxBookCtrlBase* {
         return new wxChoicebook(parent, wxID_ANY);
     }},
    {"wxAuiNotebook",
     [](wxWindow* parent) -> wxBookCtrlBase* {
         return new wxAuiNotebook(parent, wxID_ANY);
     }},
};

// The name generator gives test names ending in the control's class name rather than numeric
// indices.
INSTANTIATE_TEST_SUITE_P(UIUtilities, BookPageTest, ::testing::ValuesIn(kBookKinds),
                         [](const ::testing::TestParamInfo<BookKind>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST(UIUtilitiesAuiPages, FindsPageByLabelOrWindowAlsoWhenSplit)
{
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, wxS("aui"), wxDefaultPosition, wxSize(600, 400)));
    wxAuiNotebook* book = new wxAuiNotebook(frame.get(), wxID_ANY);
    std::vector<wxWindow*> pages;
    for (const wchar_t* label : {wxS("Alpha"), wxS("Beta"), wxS("Gamma")})
    {
        pages.push_back(new wxPanel(book));
        book->AddPage(pages.back(), label);
    }
    wxButton* inPage = new wxButton(pages[0], wxID_ANY, wxS("On page"));
    frame->Show();

    // Round 0 checks a single tab row. Round 1 checks after Split has moved the third page to its
    // own tab control; index, label and window lookups must not change.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round ? "split" : "one tab row");
        EXPECT_EQ(UIUtilities::FindNotebookPage(book, wxString(wxS("Alpha"))), 0);
        EXPECT_EQ(UIUtilities::FindNotebookPage(book, wxString(wxS("Gamma"))), 2);
        EXPECT_EQ(UIUtilities::FindNotebookPage(book, wxString(wxS("Delta"))), -1);
        EXPECT_EQ(UIUtilities::FindNotebookPage(book, pages[1]), 1);
        EXPECT_EQ(UIUtilities::FindNotebookPage(book, static_cast<wxWindow*>(inPage)), -1);
        EXPECT_EQ(UIUtilities::FindNotebookPage(book, static_cast<wxWindow*>(nullptr)), -1);
        // Split at the end of the round, so only the second round sees a split notebook.
        book->Split(2, wxRIGHT);
    }

    wxAuiNotebook* none = nullptr;
    EXPECT_EQ(UIUtilities::FindNotebookPage(none, wxString(wxS("Alpha"))), -1);
    EXPECT_EQ(UIUtilities::FindNotebookPage(none, pages[0]), -1);
}

// frame > aui > auiPage > notebook > notebookPage > inner > button, and a
// dialog owned by notebookPage.
class AncestorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("ancestors"), wxDefaultPosition, wxSize(600, 400));
        m_aui = new wxAuiNotebook(m_frame, wxID_ANY);
        m_auiPage = new wxPanel(m_aui);
        m_aui->AddPage(m_auiPage, wxS("Outer"));
        m_notebook = new wxNotebook(m_auiPage, wxID_ANY);
        m_notebookPage = new wxPanel(m_notebook);
        m_notebook->AddPage(m_notebookPage, wxS("Inner"));
        m_inner = new wxPanel(m_notebookPage);
        m_button = new wxButton(m_inner, wxID_ANY, wxS("Deep"));
        // A top-level window owned by the notebook page, not a child in its window tree, so it is
        // deleted separately in TearDown.
        m_dialog = new wxDialog(m_notebookPage, wxID_ANY, wxS("owned"));
        m_inDialog = new wxButton(m_dialog, wxID_ANY, wxS("In dialog"));
    }

    void TearDown() override
    {
        delete m_dialog;
        delete m_frame;
    }

    wxFrame* m_frame = nullptr;
    wxAuiNotebook* m_aui = nullptr;
    wxPanel* m_auiPage = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxPanel* m_notebookPage = nullptr;
    wxPanel* m_inner = nullptr;
    wxButton* m_button = nullptr;
    wxDialog* m_dialog = nullptr;
    wxButton* m_inDialog = nullptr;
};

TEST_F(AncestorTest, NearestNotebookWithinTheTopLevelWindow)
{
    struct Case
    {
        wxWindow* window;
        wxNotebook* notebook;
        wxAuiNotebook* aui;
        const char* what;
    };
    // The search starts above the window and stops at the top-level window. A notebook is not its
    // own ancestor, and a dialog's contents never reach its owner's notebooks.
    const Case cases[] = {
        {m_button, m_notebook, m_aui, "deep inside both"},
        {m_notebookPage, m_notebook, m_aui, "a notebook page"},
        {m_notebook, nullptr, m_aui, "the notebook is not its own ancestor"},
        {m_auiPage, nullptr, m_aui, "an AUI page"},
        {m_aui, nullptr, nullptr, "the AUI notebook"},
        {m_frame, nullptr, nullptr, "the frame"},
        {m_inDialog, nullptr, nullptr, "a dialog's owner does not contain it"},
        {m_dialog, nullptr, nullptr, "the dialog"},
        {nullptr, nullptr, nullptr, "no window"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UIUtilities::FindNotebookAncestor(c.window), c.notebook);
        EXPECT_EQ(UIUtilities::FindAuiNotebookAncestor(c.window), c.aui);
    }
}

// Two AUI notebooks, one on the second page of the other.
class AuiSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("tabs"), wxDefaultPosition, wxSize(600, 400));
        m_outer = new wxAuiNotebook(m_frame, wxID_ANY);
        m_outerPages[0] = new wxPanel(m_outer);
        m_outerPages[1] = new wxPanel(m_outer);
        m_outer->AddPage(m_outerPages[0], wxS("Outer 1"));
        m_outer->AddPage(m_outerPages[1], wxS("Outer 2"));
        m_onOuterFirst = new wxButton(m_outerPages[0], wxID_ANY, wxS("First"));

        m_inner = new wxAuiNotebook(m_outerPages[1], wxID_ANY);
        m_innerPages[0] = new wxPanel(m_inner);
        m_innerPages[1] = new wxPanel(m_inner);
        m_inner->AddPage(m_innerPages[0], wxS("Inner 1"));
        m_inner->AddPage(m_innerPages[1], wxS("Inner 2"));
        wxPanel* holder = new wxPanel(m_innerPages[1]);
        m_target = new wxButton(holder, wxID_ANY, wxS("Target"));
        m_frame->Show();

        // Both notebooks start on page 0, so the target, on inner page 2 inside outer page 2, is
        // hidden twice over.
        m_outer->SetSelection(0);
        m_inner->SetSelection(0);
    }

    void TearDown() override { delete m_frame; }

    wxFrame* m_frame = nullptr;
    wxAuiNotebook* m_outer = nullptr;
    wxAuiNotebook* m_inner = nullptr;
    wxPanel* m_outerPages[2] = {};
    wxPanel* m_innerPages[2] = {};
    wxButton* m_onOuterFirst = nullptr;
    wxButton* m_target = nullptr;
};

TEST_F(AuiSelectionTest, SelectsThePageInEveryEnclosingNotebook)
{
    // Every AUI notebook between the window and its top-level window switches to the page holding
    // it, outer and inner alike.
    UIUtilities::EnsureParentAuiTabSelected(m_target);
    EXPECT_EQ(m_outer->GetSelection(), 1);
    EXPECT_EQ(m_inner->GetSelection(), 1);

    UIUtilities::EnsureParentAuiTabSelected(m_onOuterFirst);
    EXPECT_EQ(m_outer->GetSelection(), 0);
    EXPECT_EQ(m_inner->GetSelection(), 1) << "a notebook not enclosing the window keeps its page";

    // A page itself: its own notebook selects it, and the outer one selects the page holding that
    // notebook.
    UIUtilities::EnsureParentAuiTabSelected(m_innerPages[0]);
    EXPECT_EQ(m_outer->GetSelection(), 1);
    EXPECT_EQ(m_inner->GetSelection(), 0) << "a page selects itself";
}

TEST_F(AuiSelectionTest, WindowsOutsideNotebooksChangeNothing)
{
    // A notebook itself, a top-level frame and null each leave both selections at 0.
    UIUtilities::EnsureParentAuiTabSelected(m_outer);
    UIUtilities::EnsureParentAuiTabSelected(m_frame);
    UIUtilities::EnsureParentAuiTabSelected(nullptr);
    EXPECT_EQ(m_outer->GetSelection(), 0);
    EXPECT_EQ(m_inner->GetSelection(), 0);
}

// ---------------------------------------------------------------------------
// Finding windows by class

TEST(UIUtilitiesFindDescendant, ShownWindowOfClassDepthFirst)
{
    // frame > first (panel) > hiddenText
    //       > second (panel) > nested (panel) > deepText
    //       > third (panel) > shallowText
    //       > dialog > inDialog (button)
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("classes"));
    // The unique_ptrs are destroyed in reverse order, so the dialog goes before the frame that
    // owns it.
    std::unique_ptr<wxFrame> owner(frame);
    wxPanel* first = new wxPanel(frame);
    wxTextCtrl* hiddenText = new wxTextCtrl(first, wxID_ANY);
    hiddenText->Hide();
    wxPanel* second = new wxPanel(frame);
    wxPanel* nested = new wxPanel(second);
    wxTextCtrl* deepText = new wxTextCtrl(nested, wxID_ANY);
    wxPanel* third = new wxPanel(frame);
    wxTextCtrl* shallowText = new wxTextCtrl(third, wxID_ANY);
    std::unique_ptr<wxDialog> dialog(new wxDialog(frame, wxID_ANY, wxS("owned")));
    new wxButton(dialog.get(), wxID_ANY, wxS("In dialog"));

    struct Case
    {
        wxWindow* from;
        wxClassInfo* classInfo;
        wxWindow* expected;
        const char* what;
    };
    // The search is depth first in creation order and includes the start window. First holds only
    // a hidden text, so second's nested text wins over third's. Dialogs and their contents are
    // skipped, and derived classes match.
    const Case cases[] = {
        {frame, wxCLASSINFO(wxTextCtrl), deepText, "depth first, hidden skipped"},
        {third, wxCLASSINFO(wxTextCtrl), shallowText, "below another window"},
        {frame, wxCLASSINFO(wxControl), deepText, "derived classes count"},
        {shallowText, wxCLASSINFO(wxTextCtrl), shallowText, "the window itself"},
        {frame, wxCLASSINFO(wxPanel), first, "the first child"},
        {frame, wxCLASSINFO(wxButton), nullptr, "not inside dialogs"},
        {frame, wxCLASSINFO(wxDialog), nullptr, "nor the dialogs themselves"},
        {hiddenText, wxCLASSINFO(wxTextCtrl), nullptr, "hidden itself"},
        {nullptr, wxCLASSINFO(wxTextCtrl), nullptr, "no window"},
        {frame, nullptr, nullptr, "no class"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UIUtilities::FindDescendantOfClass(c.from, c.classInfo), c.expected);
    }
}

TEST(UIUtilitiesTextFocus, ComboControlsTypeIntoTheirTextControl)
{
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, wxS("combos")));
    wxComboCtrl* editable = new wxComboCtrl(frame.get(), wxID_ANY, wxS("text"));
    wxComboCtrl* readOnly =
        new wxComboCtrl(frame.get(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
    wxComboBox* native = new wxComboBox(frame.get(), wxID_ANY, wxS("text"));
    wxButton* button = new wxButton(frame.get(), wxID_ANY, wxS("Button"));

    ASSERT_NE(editable->GetTextCtrl(), nullptr);
    // An editable combo control answers with its inner text control; read-only has none and
    // answers with itself, as do the native combo box and the button.
    EXPECT_EQ(UIUtilities::GetTextFocusWindow(editable), editable->GetTextCtrl());
    EXPECT_EQ(UIUtilities::GetTextFocusWindow(readOnly), readOnly) << "no text control to type into";
    EXPECT_EQ(UIUtilities::GetTextFocusWindow(native), native);
    EXPECT_EQ(UIUtilities::GetTextFocusWindow(button), button);
    EXPECT_EQ(UIUtilities::GetTextFocusWindow(nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// Dialogs

TEST(UIUtilitiesModal, OnlyModalDialogsCount)
{
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, wxS("modal")));
    frame->Show();
    EXPECT_FALSE(UIUtilities::IsModalDialogShowing());

    wxDialog* modeless = new wxDialog(frame.get(), wxID_ANY, wxS("modeless"));
    modeless->Show();
    EXPECT_FALSE(UIUtilities::IsModalDialogShowing()) << "shown, but not modally";

    wxDialog modal(frame.get(), wxID_ANY, wxS("modal"));
    AllowModalRun allow(&modal);
    bool seen = false;
    // Queued with CallAfter, so it runs inside ShowModal's event loop, the only time the dialog is
    // modal; EndModal then makes ShowModal return wxID_OK.
    modal.CallAfter([&] {
        seen = UIUtilities::IsModalDialogShowing();
        modal.EndModal(wxID_OK);
    });
    EXPECT_EQ(modal.ShowModal(), wxID_OK);
    EXPECT_TRUE(seen);
    // Once ShowModal has returned, no modal dialog may be reported.
    EXPECT_FALSE(UIUtilities::IsModalDialogShowing());
}

// Records what the colour dialog was set up with and answers it. On OK
// GTK's dialog reports the colour its chooser shows, which is the preset
// one when nobody touched it.
struct ColourDialogSeen
{
    bool shown = false;
    bool chooseFull = false;
    wxColour colour;
    wxString title;
};

// The CRTP base lets wxTEST_DIALOG hand over the colour dialog when it is shown modally.
// OnInvoked's return value becomes ShowModal's result, with no user input.
class ExpectColourDialog : public wxExpectModalBase<wxColourDialog, ExpectColourDialog>
{
public:
    ExpectColourDialog(ColourDialogSeen* seen, int answer) : m_seen(seen), m_answer(answer) {}

protected:
    // Records the settings the helper gave the dialog, then returns the scripted answer as the
    // modal result.
    int OnInvoked(wxColourDialog* dialog) const override
    {
        m_seen->shown = true;
        m_seen->chooseFull = dialog->GetColourData().GetChooseFull();
        m_seen->colour = dialog->GetColourData().GetColour();
        m_seen->title = dialog->GetTitle();
        return m_answer;
    }

private:
    // Points at the test's record, which outlives the dialog call.
    ColourDialogSeen* m_seen;
    int m_answer;
};

class ColourFromUserTest : public ::testing::Test
{
protected:
    void SetUp() override { m_frame = new wxFrame(nullptr, wxID_ANY, wxS("colours")); }
    void TearDown() override { delete m_frame; }

    wxFrame* m_frame = nullptr;
};

TEST_F(ColourFromUserTest, OkGivesDialogsColourFromFullChooser)
{
    ColourDialogSeen seen;
    wxColour result;
    // The call runs inside wxTEST_DIALOG, so the expectation answers the dialog it opens.
    wxTEST_DIALOG(result = UIUtilities::GetColourFromUserEx(m_frame, wxColour(200, 30, 40), wxS("Line colour")),
                  ExpectColourDialog(&seen, wxID_OK));
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.chooseFull);
    EXPECT_EQ(seen.colour, wxColour(200, 30, 40));
    EXPECT_EQ(seen.title, wxS("Line colour"));
    ASSERT_TRUE(result.IsOk());
    // OK returns the preset colour, as the note above ColourDialogSeen explains.
    EXPECT_EQ(result, wxColour(200, 30, 40));
}

TEST_F(ColourFromUserTest, CancelGivesInvalidColour)
{
    ColourDialogSeen seen;
    // Starts valid, so a leftover value cannot pass as the cancel result.
    wxColour result(1, 2, 3);
    wxTEST_DIALOG(result = UIUtilities::GetColourFromUserEx(m_frame, wxColour(200, 30, 40)),
                  ExpectColourDialog(&seen, wxID_CANCEL));
    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(result.IsOk());
}

TEST_F(ColourFromUserTest, WithoutTitleOrColourKeepsTheDialogsOwn)
{
    // Builds a plain dialog from empty colour data to learn the toolkit's default title and colour
    // on this platform.
    ColourDialogSeen defaults;
    {
        wxColourData data;
        wxColourDialog plain(m_frame, &data);
        defaults.title = plain.GetTitle();
        defaults.colour = plain.GetColourData().GetColour();
    }
    ColourDialogSeen seen;
    wxColour result;
    // A null colour and an empty title must leave those defaults in place, while the full chooser
    // is still switched on.
    wxTEST_DIALOG(result = UIUtilities::GetColourFromUserEx(m_frame, wxNullColour, wxString()),
                  ExpectColourDialog(&seen, wxID_OK));
    EXPECT_TRUE(seen.chooseFull);
    EXPECT_EQ(seen.title, defaults.title);
    EXPECT_EQ(seen.colour, defaults.colour);
    ASSERT_TRUE(result.IsOk());
    EXPECT_EQ(result, defaults.colour);
}

// ---------------------------------------------------------------------------
// Headings

// A panel with bold and plain texts, a bold button and a bold text one
// level further down, all in a font that differs from the system one.
class BoldHeadingTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("headings"));
        m_panel = new wxPanel(m_frame);
        // Seven points bigger and teletype, so these texts differ visibly from the GUI font and
        // any change shows.
        m_odd = wxFont(wxFontInfo(m_gui.GetPointSize() + 7).Family(wxFONTFAMILY_TELETYPE));

        m_heading = MakeText(m_panel, m_odd.Bold());
        m_plain = MakeText(m_panel, m_odd);
        wxFont semibold = m_odd;
        // 600 lies between normal 400 and bold 700, so this text is heavy but not bold itself.
        semibold.SetNumericWeight(600);
        m_semibold = MakeText(m_panel, semibold);
        m_button = new wxButton(m_panel, wxID_ANY, wxS("Bold button"));
        m_button->SetFont(m_odd.Bold());
        wxPanel* inner = new wxPanel(m_panel);
        // One level deeper than the panel's children, reached only when recursing.
        m_innerHeading = MakeText(inner, m_odd.Bold());
    }

    void TearDown() override { delete m_frame; }

    static wxStaticText* MakeText(wxWindow* parent, const wxFont& font)
    {
        wxStaticText* text = new wxStaticText(parent, wxID_ANY, wxS("Heading"));
        text->SetFont(font);
        return text;
    }

    // Size, face and weight: what a user sees of a font.
    static std::string Look(const wxFont& font)
    {
        // Compared as one string, so a failure shows size, weight and face together.
        return (wxString::Format(wxS("%d pt, %d, "), font.GetPointSize(), font.GetNumericWeight()) + font.GetFaceName())
            .utf8_string();
    }

    // Initialised as a member before SetUp runs; the heading texts must end up with its bold
    // version.
    const wxFont m_gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    wxFont m_odd;
    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    wxStaticText* m_heading = nullptr;
    wxStaticText* m_plain = nullptr;
    wxStaticText* m_semibold = nullptr;
    wxButton* m_button = nullptr;
    wxStaticText* m_innerHeading = nullptr;
};

TEST_P(BoldHeadingTest, BoldTextsGetTheBoldSystemFont)
{
    const bool recurse = GetParam();
    const std::string guiBold = Look(m_gui.Bold());
    // If the heading already looked like the bold GUI font, nothing could show whether the call
    // changed it.
    ASSERT_NE(Look(m_heading->GetFont()), guiBold) << "nothing would show the change";
    ASSERT_EQ(m_semibold->GetFont().GetNumericWeight(), 600);
    const std::string plain = Look(m_plain->GetFont());
    const std::string semibold = Look(m_semibold->GetFont());
    const std::string button = Look(m_button->GetFont());
    const std::string innerBefore = Look(m_innerHeading->GetFont());

    // A null root must be accepted and change nothing.
    UIUtilities::FixBoldHeadings(nullptr, recurse);
    UIUtilities::FixBoldHeadings(m_panel, recurse);

    EXPECT_EQ(Look(m_heading->GetFont()), guiBold);
    EXPECT_EQ(Look(m_plain->GetFont()), plain);
    EXPECT_EQ(Look(m_semibold->GetFont()), semibold) << "only bold itself";
    EXPECT_EQ(Look(m_button->GetFont()), button) << "only static texts";
    // With recursion the nested heading changes too; without it, only the panel's direct children
    // do.
    EXPECT_EQ(Look(m_innerHeading->GetFont()), recurse ? guiBold : innerBefore);
}

INSTANTIATE_TEST_SUITE_P(UIUtilities, BoldHeadingTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& testCase) {
                             return std::string(testCase.param ? "Recursing" : "ChildrenOnly");
                         });

// ---------------------------------------------------------------------------
// Clipboard

// The text on the clipboard, read the way another program would.
wxString ClipboardText()
{
    // The locker opens the clipboard and closes it on return. A failed open, no Unicode text or a
    // failed read all give the marker, so the comparison fails legibly.
    wxClipboardLocker locker;
    wxTextDataObject text;
    if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(text))
        return wxS("<no text>");
    return text.GetText();
}

struct ClipboardCase
{
    const char* name;
    // Both helpers take a data object pointer; the tests never delete the objects they pass.
    bool (*put)(wxDataObject*);
};

class ClipboardTest : public ::testing::TestWithParam<ClipboardCase>
{
};

TEST_P(ClipboardTest, PutsDataOnTheClipboard)
{
    const auto put = GetParam().put;
    ASSERT_FALSE(wxTheClipboard->IsOpened());
    EXPECT_TRUE(put(new wxTextDataObject(wxS("first text"))));
    // A helper that opened the clipboard itself must close it again.
    EXPECT_FALSE(wxTheClipboard->IsOpened()) << "closed again";
    EXPECT_EQ(ClipboardText(), wxS("first text"));

    // The second call replaces the first text, and a non-ASCII letter survives the round trip.
    EXPECT_TRUE(put(new wxTextDataObject(wxS("second é"))));
    EXPECT_EQ(ClipboardText(), wxS("second é"));
}

TEST_P(ClipboardTest, LeavesAnOpenClipboardOpen)
{
    const auto put = GetParam().put;
    // With the clipboard already open, the helper must use it as it is and leave it open for the
    // caller to close.
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(put(new wxTextDataObject(wxS("while open"))));
    EXPECT_TRUE(wxTheClipboard->IsOpened());
    wxTheClipboard->Close();
    EXPECT_EQ(ClipboardText(), wxS("while open"));
}

// Both entry points run the same two tests, named after the helper.
const ClipboardCase kClipboardCases[] = {
    {"SetData", &UIUtilities::SetData},
    {"AddData", &UIUtilities::AddData},
};

INSTANTIATE_TEST_SUITE_P(UIUtilities, ClipboardTest, ::testing::ValuesIn(kClipboardCases),
                         [](const ::testing::TestParamInfo<ClipboardCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

} // namespace
