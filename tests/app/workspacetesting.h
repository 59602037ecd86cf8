// A main frame with its workspace, for tests that drive the workspace as a
// user would: selecting files in the browser and using the options panel.
#ifndef TAVOLUX_WORKSPACETESTING_H
#define TAVOLUX_WORKSPACETESTING_H

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/cshelp.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "filebrowser/browser.h"
#include "filebrowser/browserfactory.h"
#include "app/imagewindow.h"
#include "app/mainframe.h"
#include "app/tavolux.h"
#include "support/testenv.h"

class WorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxInitAllImageHandlers();
        delete wxHelpProvider::Set(new wxSimpleHelpProvider);
        folder = MakeTestDir(wxS("pictures"));
        // The tree starts at the root, as when the user last left it there:
        // the home folder stays unread until a test selects something in it,
        // so folders a test makes there are listed.
        wxGetApp().GetSettings().m_documentDir = wxS("/");
        frame = new apMainFrame(nullptr, wxID_ANY, wxS("Tavolux"), wxDefaultPosition, wxSize(800, 700),
                                wxDEFAULT_FRAME_STYLE);
        frame->Show();
        workspace = frame->GetImageBrowserWindow();
        browser = workspace->GetBrowserWindow();
    }

    void TearDown() override
    {
        tvImageWindow::SetFolderPrompt(tvFolderPrompt());
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    // Writes a solid image of the given size; the extension picks the type.
    wxString MakeImage(const wxString& name, int width, int height, const wxString& in = wxString())
    {
        const wxString path = (in.empty() ? folder : in) + wxS("/") + name;
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 40, 120, 200);
        EXPECT_TRUE(image.SaveFile(path)) << path;
        return path;
    }

    template <typename T>
    T* Control(int id) const
    {
        T* control = wxDynamicCast(workspace->FindWindow(id), T);
        EXPECT_NE(control, nullptr) << "control " << id;
        return control;
    }

    wxString Text(int id) const { return Control<wxTextCtrl>(id)->GetValue(); }

    // Ticks or clears a check box as a click does, sending its event.
    void Click(int id, bool checked) { ClickCheckBox(Control<wxCheckBox>(id), checked); }

    // Sends a command to the frame as its menu or toolbar does.
    void RunCommand(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    // Selects path in the tree as a click does, then waits for the preview
    // the browser makes in the background, and so for the workspace to hear
    // of the selection.
    void Select(const wxString& path)
    {
        browser->SetSelection(path);
        WaitForPreview();
    }

    void WaitForPreview()
    {
        EXPECT_TRUE(WaitFor([this] { return !browser->IsPreviewPending(); })) << "no preview";
    }

    // Picks an output type as the choice box does.
    void ChooseType(const wxString& type)
    {
        wxChoice* choice = Control<wxChoice>(ID_IMAGE_TYPE_CHOICE);
        ASSERT_TRUE(choice->SetStringSelection(type));
        wxCommandEvent event(wxEVT_CHOICE, ID_IMAGE_TYPE_CHOICE);
        event.SetEventObject(choice);
        event.SetString(type);
        choice->GetEventHandler()->ProcessEvent(event);
    }

    // Whether the tree lists name beside the selected file.
    bool TreeLists(const wxString& name) const
    {
        wxTreeCtrl* tree = browser->GetDirCtrl()->GetTreeCtrl();
        const wxTreeItemId parent = tree->GetItemParent(tree->GetSelection());
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
             item = tree->GetNextChild(parent, cookie))
            if (tree->GetItemText(item) == name)
                return true;
        return false;
    }

    // Selects the test's folder itself, not a file in it.
    void SelectFolder() { browser->SetDirSelection(folder); }

    // Whether the control is enabled after update-UI events ran.
    bool Enabled(int id)
    {
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return workspace->FindWindow(id)->IsEnabled();
    }

    wxString folder;
    apMainFrame* frame = nullptr;
    tvImageWindow* workspace = nullptr;
    wxFileBrowserWindow* browser = nullptr;
};

#endif
