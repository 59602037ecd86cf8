/*
 * Creates AUI notebooks inside a fresh 600 by 400 frame for each test. It checks the flags given
 * to their AUI manager and whether the pages lie in more than one tab control. The frame is made
 * in SetUp and deleted in TearDown; the notebooks are its children and are destroyed with it, so
 * the tests never delete them.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include "uiutils/auinotebookenh.h"
#include "support/testenv.h"

namespace {

class AuiNotebookEnhTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("notebook"), wxDefaultPosition, wxSize(600, 400));
    }

    void TearDown() override { delete m_frame; }

    wxFrame* m_frame = nullptr;
};

TEST_F(AuiNotebookEnhTest, ManagerFlagsSetByEitherConstruction)
{
    // The one-step constructor and default construction followed by Create must give the manager
    // the same flags value.
    wxAuiNotebookEnh* direct = new wxAuiNotebookEnh(m_frame);
    EXPECT_EQ(direct->GetAuiManager().GetFlags(), 457u);

    wxAuiNotebookEnh* twoStep = new wxAuiNotebookEnh;
    ASSERT_TRUE(twoStep->Create(m_frame, wxID_ANY));
    EXPECT_EQ(twoStep->GetAuiManager().GetFlags(), 457u);
    // Create with no style argument must still set every bit of wxAUI_NB_DEFAULT_STYLE.
    EXPECT_EQ(twoStep->GetWindowStyleFlag() & wxAUI_NB_DEFAULT_STYLE, long(wxAUI_NB_DEFAULT_STYLE));
}

TEST_F(AuiNotebookEnhTest, SplitWhenPagesLieInSeveralTabControls)
{
    wxAuiNotebookEnh* notebook = new wxAuiNotebookEnh(m_frame);
    m_frame->Show();
    EXPECT_FALSE(notebook->IsSplit()) << "no pages";

    for (const wchar_t* title : {wxS("One"), wxS("Two"), wxS("Three")})
        notebook->AddPage(new wxPanel(notebook), title);
    EXPECT_FALSE(notebook->IsSplit());

    // This moves the page at index 2 into a new tab control on the right. A single tab control
    // holding all pages does not count as split.
    notebook->Split(2, wxRIGHT);
    EXPECT_TRUE(notebook->IsSplit());

    notebook->DeletePage(2);
    EXPECT_FALSE(notebook->IsSplit()) << "the emptied tab control goes";
}

} // namespace
