#include "app/imagewindow.h"

#include <wx/dirctrl.h>
#include <wx/treectrl.h>

#include "filebrowser/browser.h"
#include "filebrowser/browserfactory.h"

void tvImageWindow::ShowSelectionInTree()
{
    wxTreeCtrl* tree = m_browserWindow->GetDirCtrl()->GetTreeCtrl();
    const wxTreeItemId selected = tree->GetSelection();
    if (!selected.IsOk())
        return;
    // An open folder goes near the top with as many of its files below it
    // as fit: the tree is scrolled to its very end first, so bringing the
    // folder back into view puts it on the top row (scrolling to it alone
    // would leave it on the bottom row, its files out of sight).
    if (tree->IsExpanded(selected))
    {
        wxTreeItemId last = tree->GetRootItem();
        while (last.IsOk() && tree->IsExpanded(last) && tree->GetLastChild(last).IsOk())
            last = tree->GetLastChild(last);
        if (last.IsOk() && last != tree->GetRootItem())
            tree->EnsureVisible(last);
    }
    tree->EnsureVisible(selected);
}

void tvImageWindow::FollowSelectionInTree()
{
    wxTreeCtrl* tree = m_browserWindow->GetDirCtrl()->GetTreeCtrl();
    tree->Bind(wxEVT_SIZE, &tvImageWindow::OnTreeSize, this);
    // Scroll events come from the toolkit's own adjustments too; only the
    // release of a dragged thumb is surely the user's.
    const wxEventType inputs[] = {wxEVT_LEFT_DOWN,  wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN,
                                  wxEVT_MOUSEWHEEL, wxEVT_KEY_DOWN,   wxEVT_SCROLLWIN_THUMBRELEASE};
    for (const wxEventType type : inputs)
        tree->Bind(type, &tvImageWindow::OnTreeInput, this);
}

void tvImageWindow::OnTreeSize(wxSizeEvent& event)
{
    event.Skip();
    // After the tree has taken its new size and adjusted its scrollbars.
    if (m_followTreeSelection)
        CallAfter(&tvImageWindow::ShowSelectionInTree);
}

void tvImageWindow::OnTreeInput(wxEvent& event)
{
    event.Skip();
    m_followTreeSelection = false;
}

void tvImageWindow::ShowNewFiles(const std::vector<wxString>& paths)
{
    wxFileBrowserDirCtrl* tree = m_browserWindow->GetDirCtrl();
    for (const wxString& path : paths)
        tree->AddNewFile(path, false);
}
