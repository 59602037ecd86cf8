/*
 * Tests wxEditRedirectionEvtHandler, pushed onto a frame's handler stack, which sends menu and
 * update-UI events for cut, copy, paste, clear, select all, undo and redo to a separate target.
 * RecordingTarget logs the ids it sees and either handles or skips them, and the fixture's frame
 * logs the menu commands that get past the redirection. The tests check which ids are redirected,
 * and that a skipping, missing or destroyed target lets the command reach the frame. They also
 * check that a target inside the frame sees a command only once, and that a window target's pushed
 * handlers take part.
 */
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include "uiutils/editredirection.h"
#include "support/testenv.h"

namespace {

// A target that handles (or, when told to, skips) every menu and update
// event, recording their ids.
class RecordingTarget : public wxEvtHandler
{
public:
    // Binding in the constructor makes the object usable as a target right away; the default is to
    // handle everything.
    explicit RecordingTarget(bool handle = true) : m_handle(handle)
    {
        Bind(wxEVT_MENU, &RecordingTarget::OnMenu, this);
        Bind(wxEVT_UPDATE_UI, &RecordingTarget::OnUpdate, this);
    }

    // Ids seen, in arrival order, whether handled or skipped.
    std::vector<int> menus;
    std::vector<int> updates;

private:
    void OnMenu(wxCommandEvent& event)
    {
        menus.push_back(event.GetId());
        // Skip(true) when not handling lets the event travel on past this handler; Skip(false)
        // marks it processed.
        event.Skip(!m_handle);
    }

    void OnUpdate(wxUpdateUIEvent& event)
    {
        updates.push_back(event.GetId());
        if (m_handle)
            event.SetText(wxS("from target"));
        event.Skip(!m_handle);
    }

    bool m_handle;
};

// A frame recording the menu commands that reach its own handlers; it skips
// them, as a frame's handler for a command it only watches would.
class EditRedirectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("edit"));
        // The frame's own handler records and skips, so an entry here means the command was not
        // consumed before reaching the frame.
        m_frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            m_frameMenus.push_back(event.GetId());
            event.Skip();
        });
        // Pushed onto the frame, the redirection sees each event before the frame's own bound
        // handler.
        m_frame->PushEventHandler(&m_redirect);
    }

    void TearDown() override
    {
        // m_redirect is a fixture member; it is popped without being deleted, before the frame is
        // destroyed, because a window expects its pushed handlers to be gone by then.
        m_frame->PopEventHandler();
        delete m_frame;
    }

    bool SendMenu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        // Returns whether some handler in the chain processed the event, starting at the frame's
        // top handler, the redirection.
        return m_frame->ProcessWindowEvent(event);
    }

    // The text an update event ends with.
    wxString SendUpdate(int id)
    {
        // The text starts empty; only a handler calling SetText changes it.
        wxUpdateUIEvent event(id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
        return event.GetText();
    }

    wxEditRedirectionEvtHandler m_redirect;
    wxFrame* m_frame = nullptr;
    std::vector<int> m_frameMenus;
};

struct IdCase
{
    int id;
    // Whether IsEditId accepts the id, and so whether the event should land at the target rather
    // than the frame.
    bool redirected;
};

std::ostream& operator<<(std::ostream& out, const IdCase& c)
{
    return out << "id " << c.id;
}

class EditRedirectionIdTest : public EditRedirectionTest, public ::testing::WithParamInterface<IdCase>
{
};

TEST_P(EditRedirectionIdTest, OnlyEditCommandsReachTarget)
{
    const IdCase& c = GetParam();
    RecordingTarget target;
    m_redirect.SetTarget(&target);
    EXPECT_EQ(wxEditRedirectionEvtHandler::IsEditId(c.id), c.redirected);

    SendMenu(c.id);
    // A menu event lands at exactly one of target and frame, never both.
    EXPECT_EQ(target.menus, c.redirected ? std::vector<int>{c.id} : std::vector<int>{});
    EXPECT_EQ(m_frameMenus, c.redirected ? std::vector<int>{} : std::vector<int>{c.id});

    // For a redirected id the update event returns the target's text; otherwise nothing sets it
    // and it stays empty.
    EXPECT_EQ(SendUpdate(c.id), c.redirected ? wxS("from target") : wxString());
    EXPECT_EQ(target.updates, c.redirected ? std::vector<int>{c.id} : std::vector<int>{});
}

// wxID_DELETE, wxID_OPEN, wxID_FIND, wxID_DUPLICATE and an id above wxID_HIGHEST must pass through
// untouched.
INSTANTIATE_TEST_SUITE_P(Cases, EditRedirectionIdTest,
                         ::testing::Values(IdCase{wxID_CUT, true}, IdCase{wxID_COPY, true}, IdCase{wxID_PASTE, true},
                                           IdCase{wxID_CLEAR, true}, IdCase{wxID_SELECTALL, true},
                                           IdCase{wxID_UNDO, true}, IdCase{wxID_REDO, true}, IdCase{wxID_DELETE, false},
                                           IdCase{wxID_OPEN, false}, IdCase{wxID_FIND, false},
                                           IdCase{wxID_DUPLICATE, false}, IdCase{wxID_HIGHEST + 1, false}));

TEST_F(EditRedirectionTest, UnhandledOrMissingTargetLetsCommandGoOn)
{
    // No target set yet: copy goes on to the frame.
    SendMenu(wxID_COPY);
    EXPECT_EQ(m_frameMenus, std::vector<int>{wxID_COPY});

    // This target skips, so paste is both seen by it and still delivered to the frame.
    RecordingTarget skipping(false);
    m_redirect.SetTarget(&skipping);
    SendMenu(wxID_PASTE);
    EXPECT_EQ(skipping.menus, std::vector<int>{wxID_PASTE});
    EXPECT_EQ(m_frameMenus, (std::vector<int>{wxID_COPY, wxID_PASTE}));

    // A destroyed target is no target.
    {
        RecordingTarget shortLived;
        // shortLived is destroyed at the closing brace; afterwards GetTarget reads nullptr and cut
        // goes straight to the frame.
        m_redirect.SetTarget(&shortLived);
    }
    EXPECT_EQ(m_redirect.GetTarget(), nullptr);
    SendMenu(wxID_CUT);
    EXPECT_EQ(m_frameMenus, (std::vector<int>{wxID_COPY, wxID_PASTE, wxID_CUT}));
}

TEST_F(EditRedirectionTest, TargetInsideFrameSeesCommandOnce)
{
    // A child that does not handle the command must not pass it back up to
    // the frame, and so to the redirection, a second time.
    wxPanel* panel = new wxPanel(m_frame);
    int panelMenus = 0;
    panel->Bind(wxEVT_MENU, [&panelMenus](wxCommandEvent& event) {
        ++panelMenus;
        event.Skip();
    });
    // The panel is the frame's child, so a command it skips would normally propagate up to the
    // frame.
    m_redirect.SetTarget(panel);
    SendMenu(wxID_CUT);
    EXPECT_EQ(panelMenus, 1);
    // The frame's single entry comes from the original dispatch, which goes on after the panel
    // skipped it.
    EXPECT_EQ(m_frameMenus, std::vector<int>{wxID_CUT});
}

TEST_F(EditRedirectionTest, WindowTargetIncludesItsPushedHandlers)
{
    wxPanel* panel = new wxPanel(m_frame);
    RecordingTarget pushed;
    // Pushed onto the panel, so it runs before the panel's own handlers when the panel is
    // targeted.
    panel->PushEventHandler(&pushed);
    m_redirect.SetTarget(panel);

    // The pushed handler handles undo, so the dispatch reports it processed and the frame never
    // sees it.
    EXPECT_TRUE(SendMenu(wxID_UNDO));
    EXPECT_EQ(SendUpdate(wxID_REDO), wxS("from target"));
    EXPECT_EQ(pushed.menus, std::vector<int>{wxID_UNDO});
    EXPECT_EQ(pushed.updates, std::vector<int>{wxID_REDO});
    EXPECT_TRUE(m_frameMenus.empty());
    // Popped before the fixture deletes the frame; pushed lives on this test's stack and must not
    // stay on the panel.
    panel->PopEventHandler();
}

} // namespace
