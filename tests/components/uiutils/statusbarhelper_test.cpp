/*
 * Tests wxStatusBarHelper, which shows a persistent message in one status bar field and lets a
 * transient message cover it for a period before the persistent one returns. Each test gets a
 * shown frame with a two-field status bar. Timed tests shorten the period to kShortPeriod and poll
 * with WaitFor until the restore happens. Further cases cover a hidden bar, field numbers the bar
 * lacks, a frame with no bar, and a frame deleted while a period runs.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/statusbr.h>

#include "uiutils/statusbarhelper.h"
#include "support/testenv.h"

namespace {

// Long enough to check what shows before it ends, short enough to wait for.
const double kShortPeriod = 0.2;

class StatusBarHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("status"));
        m_frame->CreateStatusBar(2);
        m_frame->Show();
    }

    void TearDown() override
    {
        // One test deletes the frame itself and clears the pointer, so there is nothing left to
        // destroy.
        if (m_frame)
            m_frame->Destroy();
    }

    wxString Field(int field = 0) const { return m_frame->GetStatusBar()->GetStatusText(field); }

    wxFrame* m_frame = nullptr;
};

TEST_F(StatusBarHelperTest, TransientGivesWayToPersistent)
{
    wxStatusBarHelper helper(m_frame);
    // The default period is 10, in the same units as kShortPeriod.
    EXPECT_EQ(helper.GetTransientPeriod(), 10);
    helper.SetTransientPeriod(kShortPeriod);

    helper.SetPersistentMessage(wxS("Ready"));
    EXPECT_EQ(Field(), wxS("Ready"));

    helper.SetTransientMessage(wxS("Saved"));
    EXPECT_EQ(Field(), wxS("Saved"));
    EXPECT_TRUE(helper.IsTransientShowing());
    // A new persistent message waits for the transient one to end.
    helper.SetPersistentMessage(wxS("3 files"));
    // The transient text stays in place, and the new persistent text is held until the period
    // ends.
    EXPECT_EQ(Field(), wxS("Saved"));

    // Passes once the period runs out and the held persistent message replaces the transient one.
    EXPECT_TRUE(WaitFor([&] { return Field() == wxS("3 files"); }));
    EXPECT_FALSE(helper.IsTransientShowing());
}

TEST_F(StatusBarHelperTest, EmptyTransientRestoresAtOnce)
{
    wxStatusBarHelper helper(m_frame);
    helper.SetPersistentMessage(wxS("Ready"));
    helper.SetTransientMessage(wxS("Copying"));
    EXPECT_EQ(Field(), wxS("Copying"));
    helper.SetTransientMessage(wxString());
    EXPECT_EQ(Field(), wxS("Ready"));
    EXPECT_FALSE(helper.IsTransientShowing());
}

TEST_F(StatusBarHelperTest, TransientWithoutPersistentStaysUntilReplaced)
{
    // The helper writes to field 1, so field 0 must stay empty.
    wxStatusBarHelper helper(m_frame, 1);
    helper.SetTransientPeriod(kShortPeriod);
    helper.SetTransientMessage(wxS("Loaded"));
    EXPECT_EQ(Field(1), wxS("Loaded"));
    EXPECT_EQ(Field(0), wxString());
    // With no persistent message to return to, no period runs and the transient text stays until
    // something replaces it.
    EXPECT_FALSE(helper.IsTransientShowing()) << "nothing to return to, so no period runs";

    helper.SetPersistentMessage(wxS("Ready"));
    EXPECT_EQ(Field(1), wxS("Ready"));
}

TEST_F(StatusBarHelperTest, StopKeepsTransientStartRestartsPeriod)
{
    wxStatusBarHelper helper(m_frame);
    helper.SetTransientPeriod(kShortPeriod);
    helper.SetPersistentMessage(wxS("Ready"));
    helper.SetTransientMessage(wxS("Saved"));
    helper.Stop();
    EXPECT_FALSE(helper.IsTransientShowing());
    EXPECT_EQ(Field(), wxS("Saved"));

    helper.Start();
    EXPECT_TRUE(helper.IsTransientShowing());
    EXPECT_TRUE(WaitFor([&] { return Field() == wxS("Ready"); }));
}

TEST_F(StatusBarHelperTest, NothingShownWithoutShownStatusBarOrField)
{
    wxStatusBar* bar = m_frame->GetStatusBar();
    // Text set directly before the helper runs shows that nothing was written while the bar was
    // hidden.
    bar->SetStatusText(wxS("before"), 0);
    bar->Hide();
    wxStatusBarHelper helper(m_frame);
    helper.SetPersistentMessage(wxS("Ready"));
    helper.SetTransientMessage(wxS("Saved"));
    EXPECT_EQ(Field(), wxS("before"));

    bar->Show();
    // Once the bar is shown again, clearing the transient message brings back the persistent text
    // that was set while hidden, so the helper kept it.
    helper.SetTransientMessage(wxString());
    EXPECT_EQ(Field(), wxS("Ready"));

    // Fields the bar does not have would make the toolkit assert.
    wxStatusBarHelper beyond(m_frame, 2);
    beyond.SetPersistentMessage(wxS("nowhere"));
    wxStatusBarHelper negative(m_frame, -1);
    negative.SetPersistentMessage(wxS("nowhere"));
    EXPECT_EQ(Field(0), wxS("Ready"));
    EXPECT_EQ(Field(1), wxString());

    // This frame never gets a status bar, so the helper has no field to write to.
    wxFrame* bare = new wxFrame(nullptr, wxID_ANY, wxS("bare"));
    wxStatusBarHelper noBar(bare);
    noBar.SetPersistentMessage(wxS("nowhere"));
    EXPECT_EQ(bare->GetStatusBar(), nullptr);
    delete bare;
}

TEST_F(StatusBarHelperTest, FrameMayGoBeforePeriodEnds)
{
    wxStatusBarHelper helper(m_frame);
    helper.SetTransientPeriod(kShortPeriod);
    helper.SetPersistentMessage(wxS("Ready"));
    helper.SetTransientMessage(wxS("Saved"));
    delete m_frame;
    m_frame = nullptr;
    // The helper notices that its frame is gone, and the running period still ends without
    // touching it.
    EXPECT_EQ(helper.GetFrame(), nullptr);
    EXPECT_TRUE(WaitFor([&] { return !helper.IsTransientShowing(); }));
}

} // namespace
