// Message boxes as the window manager shows them.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "support/dialogs.h"
#include "workspacetesting.h"

namespace {

using MessageBoxes = WorkspaceTest;

// The titles of the windows the window manager has, as wmctrl lists them.
std::vector<std::string> WindowManagerTitles()
{
    std::vector<std::string> titles;
    FILE* list = popen("wmctrl -l 2>/dev/null", "r");
    if (!list)
        return titles;
    char line[1024];
    while (std::fgets(line, sizeof line, list))
    {
        // Window id, desktop and host come before the title.
        std::string rest = line;
        for (int field = 0; field < 3; ++field)
        {
            const size_t end = rest.find(' ');
            rest = end == std::string::npos ? std::string() : rest.substr(rest.find_first_not_of(' ', end));
        }
        titles.push_back(rest.substr(0, rest.find('\n')));
    }
    pclose(list);
    return titles;
}

// Lets message boxes come up for real, notes what the window manager calls
// them, and answers them with OK.
class MessageBoxWatcher : public wxModalDialogHook
{
public:
    MessageBoxWatcher() { m_timer.Bind(wxEVT_TIMER, &MessageBoxWatcher::OnTimer, this); }

    bool shown = false;
    bool titled = false;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (!wxDynamicCast(dialog, wxMessageDialog))
            return wxID_NONE;
        shown = true;
        m_allowed.reset(new AllowModalRun(dialog));
        m_ticks = 0;
        m_timer.Start(50);
        return wxID_NONE;
    }

    void Exit(wxDialog*) override
    {
        m_timer.Stop();
        m_allowed.reset();
    }

private:
    void OnTimer(wxTimerEvent&)
    {
        for (const std::string& title : WindowManagerTitles())
            titled = titled || title == "Message";
        if (!titled && ++m_ticks < 100)
            return;
        GList* windows = gtk_window_list_toplevels();
        for (GList* window = windows; window; window = window->next)
            if (GTK_IS_MESSAGE_DIALOG(window->data))
                gtk_dialog_response(GTK_DIALOG(window->data), GTK_RESPONSE_OK);
        g_list_free(windows);
    }

    wxTimer m_timer;
    int m_ticks = 0;
    std::unique_ptr<AllowModalRun> m_allowed;
};

TEST_F(MessageBoxes, ShowTheirCaptionInTheTitleBar)
{
    ASSERT_TRUE(WaitUntilActive(frame));
    const wxString png = MakeImage(wxS("gone.png"), 10, 10);
    Select(png);
    ASSERT_TRUE(wxRemoveFile(png));

    MessageBoxWatcher watcher;
    watcher.Register();
    // "Sorry, the selected image no longer exists."
    RunCommand(wxID_COPY);
    watcher.Unregister();

    EXPECT_TRUE(watcher.shown);
    EXPECT_TRUE(watcher.titled) << "no window titled \"Message\"";
}

} // namespace
