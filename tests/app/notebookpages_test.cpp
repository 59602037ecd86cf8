// Finding notebook pages.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include "app/notebookpages.h"

namespace {

// Fixture with an empty notebook in a frame. Destroying the frame in TearDown also destroys the
// notebook and any pages added to it.
class NotebookHelpers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("notebook"));
        notebook = new wxNotebook(frame, wxID_ANY);
    }
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    wxNotebook* notebook = nullptr;
};

// An empty notebook gives -1 and a null page. Labels must match exactly: a different case or a
// prefix does not count. The selected page comes back as the window that was added.
TEST_F(NotebookHelpers, FindPageByExactLabel)
{
    EXPECT_EQ(apFindNotebookPage(notebook, wxS("General")), -1);
    EXPECT_EQ(apNotebookGetSelectedPage(notebook), nullptr);

    wxPanel* general = new wxPanel(notebook);
    wxPanel* sounds = new wxPanel(notebook);
    notebook->AddPage(general, wxS("General"));
    notebook->AddPage(sounds, wxS("Sounds"));

    EXPECT_EQ(apFindNotebookPage(notebook, wxS("General")), 0);
    EXPECT_EQ(apFindNotebookPage(notebook, wxS("Sounds")), 1);
    EXPECT_EQ(apFindNotebookPage(notebook, wxS("sounds")), -1);
    EXPECT_EQ(apFindNotebookPage(notebook, wxS("Sound")), -1);

    notebook->SetSelection(1);
    EXPECT_EQ(apNotebookGetSelectedPage(notebook), sounds);
}

} // namespace
