// Files named .xpm that are no XPM text, or cannot be read without harm:
// the editor neither waits on them, complains about them, nor offers them
// for saving over.
#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

#include "app/texteditor.h"
#include "workspacetesting.h"
#include "support/logcapture.h"

namespace {

// Opens a FIFO for writing if a reader waits on it for more than a few
// seconds, so a program that blocks on the FIFO fails the test instead of
// hanging it.
class FifoReleaser
{
public:
    explicit FifoReleaser(const wxString& fifo)
        : m_thread([this, path = fifo.utf8_string()] {
              const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
              while (!m_stop)
              {
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                  if (std::chrono::steady_clock::now() < deadline)
                      continue;
                  // Without a reader this open fails at once (ENXIO).
                  const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (writer >= 0)
                  {
                      m_released = true;
                      close(writer);
                  }
              }
          })
    {}

    ~FifoReleaser() { Stop(); }

    // Whether a reader had to be released.
    bool Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_released;
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

struct XpmFileCase
{
    const char* name;
    // Makes the file at path, in the workspace's folder.
    std::function<void(const wxString& path)> make;
    bool editable;
    bool needsNonRoot;
};

std::ostream& operator<<(std::ostream& out, const XpmFileCase& c)
{
    return out << c.name;
}

class XpmFileKinds : public WorkspaceTest, public ::testing::WithParamInterface<XpmFileCase>
{
protected:
    bool SaveEnabled()
    {
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return frame->GetToolBar()->GetToolEnabled(wxID_SAVE);
    }

    tvTextEditorCtrl* Editor() const { return workspace->GetTextEditor(); }
};

TEST_P(XpmFileKinds, OnlyRegularReadableXpmTextIsEdited)
{
    const XpmFileCase& c = GetParam();
    if (c.needsNonRoot && geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads a file of mode 000 all the same";

    const wxString path = folder + wxS("/odd.xpm");
    c.make(path);
    // Another XPM file is being edited when the odd one is selected, with
    // the editor shown: the file is read as soon as it is selected.
    wxNotebook* notebook = workspace->GetNotebook();
    notebook->SetSelection(notebook->FindPage(Editor()));
    Select(MakeImage(wxS("before.xpm"), 2, 2));
    ASSERT_TRUE(Editor()->IsEnabled());
    const bool isFifo = c.name == std::string("FIFO");

    LogCapture log;
    {
        FifoReleaser releaser(path);
        Select(path);
        if (isFifo)
        {
            EXPECT_FALSE(releaser.Stop()) << "the program waited for a writer on the FIFO";
        }
    }
    ASSERT_EQ(browser->GetSelection(), path);
    EXPECT_EQ(log.AtLeast(wxLOG_Warning), std::vector<wxString>());

    if (c.editable)
    {
        EXPECT_TRUE(Editor()->IsEnabled());
        EXPECT_EQ(workspace->GetXPMFilename(), path);
        EXPECT_EQ(Editor()->GetValue().utf8_string(), ReadTextFile(path));
    }
    else
    {
        EXPECT_FALSE(Editor()->IsEnabled());
        EXPECT_TRUE(Editor()->GetValue().empty());
        EXPECT_EQ(workspace->GetXPMFilename(), wxString());
        EXPECT_FALSE(workspace->SaveXPM());
    }
    EXPECT_FALSE(SaveEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Workspace, XpmFileKinds,
    ::testing::Values(
        XpmFileCase{"valid XPM",
                    [](const wxString& path) {
                        ASSERT_TRUE(WriteTextFile(path, "  \n/* XPM */\nstatic const char* odd[] = {\n"
                                                        "\"1 1 1 1\",\n\"a c #FF0000\",\n\"a\"};\n"));
                    },
                    true, false},
        XpmFileCase{"FIFO", [](const wxString& path) { ASSERT_EQ(mkfifo(path.fn_str(), 0600), 0); }, false, false},
        XpmFileCase{"dangling symlink",
                    [](const wxString& path) { ASSERT_EQ(symlink((path + wxS(".gone")).fn_str(), path.fn_str()), 0); },
                    false, false},
        XpmFileCase{"unreadable file",
                    [](const wxString& path) {
                        ASSERT_TRUE(WriteTextFile(path, "/* XPM */\n"));
                        ASSERT_EQ(chmod(path.fn_str(), 0), 0);
                    },
                    false, true},
        XpmFileCase{"JPEG named .xpm",
                    [](const wxString& path) { ASSERT_TRUE(wxImage(8, 8).SaveFile(path, wxBITMAP_TYPE_JPEG)); }, false,
                    false},
        XpmFileCase{"XPM header before a NUL byte",
                    [](const wxString& path) {
                        ASSERT_TRUE(WriteTextFile(path, "/* XPM */\nstatic" + std::string(1, '\0') + "\n"));
                    },
                    false, false},
        XpmFileCase{"XPM header before binary bytes",
                    [](const wxString& path) {
                        ASSERT_TRUE(WriteTextFile(path, "/* XPM */\nstatic" + std::string("\0\x01\x02", 3)));
                    },
                    false, false},
        XpmFileCase{"text without the XPM header",
                    [](const wxString& path) { ASSERT_TRUE(WriteTextFile(path, "notes\n")); }, false, false}),
    [](const ::testing::TestParamInfo<XpmFileCase>& testCase) {
        std::string name;
        for (const char* p = testCase.param.name; *p; ++p)
            if (isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

} // namespace
