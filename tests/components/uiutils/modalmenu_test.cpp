#include <vector>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "uiutils/modalmenu.h"
#include "support/testenv.h"

namespace {

class WatchedMenu : public wxMenu
{
public:
    explicit WatchedMenu(bool* deleted) : m_deleted(deleted)
    {
        Append(wxID_HIGHEST + 1, wxS("First"));
        Append(wxID_HIGHEST + 2, wxS("Second"));
        AppendSeparator();
        Append(wxID_HIGHEST + 3, wxS("Third"));
    }
    ~WatchedMenu() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

// Works the popup with the keyboard like a user. Keys go out only once the
// menu is open, and so has the keyboard grab, so that no other window of a
// test running beside this one receives them; if the menu stays open,
// Escape closes it, so the test never hangs.
class ModalMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("menu"), wxPoint(40, 40), wxSize(400, 300));
        m_frame->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            m_opened = true;
            event.Skip();
        });
        m_frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { m_frameCommands.push_back(event.GetId()); });
        m_frame->Show();
        ASSERT_TRUE(WaitFor([this] { return m_frame->IsShownOnScreen(); }));
    }

    void TearDown() override { delete m_frame; }

    int Popup(const std::vector<int>& keys)
    {
        wxTimer timer;
        int ticks = 0;
        bool sent = false;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ++ticks;
            if (!m_opened)
                return;
            wxUIActionSimulator simulator;
            if (!sent)
            {
                for (int key : keys)
                    simulator.Char(key);
                sent = true;
            }
            else if (ticks > 50)
                simulator.Char(WXK_ESCAPE);
        });
        timer.Start(100);
        int id = -1;
        // A popup cannot take the pointer and keyboard while another program
        // on the shared display holds them (a test running beside this one);
        // it then closes at once without opening. Try again a little later.
        for (int attempt = 0; attempt < 10 && !m_opened; ++attempt)
        {
            if (attempt > 0)
            {
                int pause = 0;
                WaitFor([&] { return ++pause > 15; });
            }
            m_deleted = false;
            wxModalMenu popup(m_frame, new WatchedMenu(&m_deleted));
            id = popup.GetCommandId();
        }
        timer.Stop();
        return id;
    }

    wxFrame* m_frame = nullptr;
    bool m_opened = false;
    bool m_deleted = false;
    std::vector<int> m_frameCommands;
};

TEST_F(ModalMenuTest, KeepsChosenCommand)
{
    EXPECT_EQ(Popup({WXK_DOWN, WXK_DOWN, WXK_RETURN}), wxID_HIGHEST + 2);
    EXPECT_TRUE(m_opened);
    EXPECT_TRUE(m_deleted);
    EXPECT_TRUE(m_frameCommands.empty()) << "the command goes to the caller, not the window";
    EXPECT_EQ(m_frame->GetEventHandler(), m_frame);
}

TEST_F(ModalMenuTest, DismissedMenuChoosesNothing)
{
    EXPECT_EQ(Popup({WXK_ESCAPE}), -1);
    EXPECT_TRUE(m_opened);
    EXPECT_TRUE(m_deleted);
    EXPECT_EQ(m_frame->GetEventHandler(), m_frame);
}

TEST_F(ModalMenuTest, NothingToShowOn)
{
    bool deleted = false;
    wxModalMenu noWindow(nullptr, new WatchedMenu(&deleted));
    EXPECT_EQ(noWindow.GetCommandId(), -1);
    EXPECT_TRUE(deleted) << "the menu is owned even when not shown";

    wxModalMenu noMenu(m_frame, nullptr);
    EXPECT_EQ(noMenu.GetCommandId(), -1);
    EXPECT_EQ(m_frame->GetEventHandler(), m_frame);
}

} // namespace
