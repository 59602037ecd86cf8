// Searches through window trees and notebooks.
#include <wx/aui/auibook.h>
#include <wx/bookctrl.h>
#include <wx/notebook.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "uiutils/uiutils.h"

// Hidden windows are skipped together with their whole subtree unless includeHidden is set, so a
// shown child of a hidden parent is never returned.
wxWindow* UIUtilities::ChildWindowFromPoint(wxWindow* window, const wxPoint& screenPoint, bool includeHidden, int depth)
{
    if (!window || !(includeHidden || window->IsShown()))
        return nullptr;
    // The point must lie in this window's own screen rectangle before any child is tried, so a
    // child that sticks out of its parent cannot be found there.
    if (!window->GetScreenRect().Contains(screenPoint))
        return nullptr;
    if (depth == 0)
        return window;
    // A negative depth stays negative through every recursion and never reaches 0. For example,
    // depth 2 lets the children be searched with 1 and the grandchildren with 0, which returns
    // them as soon as they hold the point.
    const int childDepth = depth < 0 ? depth : depth - 1;

    if (wxNotebook* notebook = wxDynamicCast(window, wxNotebook))
    {
        // Only the current page is searched. When that page is null or misses the point, the
        // notebook itself is the result, as for a point on its tabs.
        wxWindow* found = ChildWindowFromPoint(notebook->GetCurrentPage(), screenPoint, includeHidden, childDepth);
        return found ? found : window;
    }

    const wxWindowList& children = window->GetChildren();
    // The list is walked from its end, so where sibling rectangles overlap, the later child is
    // found.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
    {
        // Top-level children (dialogs, frames) lie elsewhere on the screen.
        if ((*child)->IsTopLevel())
            continue;
        if (wxWindow* found = ChildWindowFromPoint(*child, screenPoint, includeHidden, childDepth))
            return found;
    }
    // No child holds the point, so this window is the deepest match.
    return window;
}

wxWindow* UIUtilities::ChildWindowFromPoint(const wxPoint& screenPoint, bool includeHidden, int depth)
{
    // The first top-level window that holds the point decides, even where an earlier-created one
    // overlaps it.
    for (auto top = wxTopLevelWindows.rbegin(); top != wxTopLevelWindows.rend(); ++top)
    {
        if (wxWindow* found = ChildWindowFromPoint(*top, screenPoint, includeHidden, depth))
            return found;
    }
    return nullptr;
}

bool UIUtilities::IsDescendant(wxWindow* window, wxWindow* ancestor)
{
    if (!ancestor)
        return false;
    // The walk starts at window itself, so IsDescendant(w, w) is true. It keeps following
    // GetParent past top-level windows, so a dialog counts as lying below its parent window.
    for (wxWindow* current = window; current; current = current->GetParent())
    {
        if (current == ancestor)
            return true;
    }
    return false;
}

bool UIUtilities::HasDescendant(wxWindow* ancestor, wxWindow* window)
{
    return IsDescendant(window, ancestor);
}

int UIUtilities::FindNotebookPage(wxBookCtrlBase* book, const wxString& label)
{
    if (!book)
        return -1;
    // A linear scan in which the first page whose text equals label exactly wins.
    for (size_t page = 0; page < book->GetPageCount(); ++page)
    {
        if (book->GetPageText(page) == label)
            return static_cast<int>(page);
    }
    return -1;
}

int UIUtilities::FindNotebookPage(wxBookCtrlBase* book, wxWindowID id)
{
    if (!book)
        return -1;
    for (size_t page = 0; page < book->GetPageCount(); ++page)
    {
        if (book->GetPage(page)->GetId() == id)
            return static_cast<int>(page);
    }
    return -1;
}

int UIUtilities::FindNotebookPage(wxBookCtrlBase* book, wxWindow* page)
{
    if (!book || !page)
        return -1;
    // FindPage gives wxNOT_FOUND, which is -1, for a window that is not a page of book.
    return book->FindPage(page);
}

int UIUtilities::FindNotebookPage(wxAuiNotebook* book, const wxString& label)
{
    // wxAuiNotebook derives from wxBookCtrlBase, so it shares the label scan.
    return FindNotebookPage(static_cast<wxBookCtrlBase*>(book), label);
}

int UIUtilities::FindNotebookPage(wxAuiNotebook* book, wxWindow* page)
{
    if (!book || !page)
        return -1;
    return book->GetPageIndex(page);
}

namespace {

// The nearest parent of window of class T, without leaving its top-level
// window: a dialog's owner is not its container.
template <class T>
T* FindAncestor(wxWindow* window)
{
    if (!window)
        return nullptr;
    // The test is on the parent, so window itself is never returned. The loop stops at a top-level
    // window, so the parent of a dialog or frame is never looked at. For a page in a wxNotebook in
    // a frame, the first pass returns that notebook.
    for (wxWindow* current = window; !current->IsTopLevel() && current->GetParent(); current = current->GetParent())
    {
        if (T* found = dynamic_cast<T*>(current->GetParent()))
            return found;
    }
    return nullptr;
}

} // namespace

wxNotebook* UIUtilities::FindNotebookAncestor(wxWindow* window)
{
    return FindAncestor<wxNotebook>(window);
}

wxAuiNotebook* UIUtilities::FindAuiNotebookAncestor(wxWindow* window)
{
    return FindAncestor<wxAuiNotebook>(window);
}

void UIUtilities::EnsureParentAuiTabSelected(wxWindow* window)
{
    if (!window)
        return;
    // The walk has the same bounds as FindAncestor, but every AUI notebook on the path is handled,
    // so nested notebooks all end up showing the path down to window.
    for (wxWindow* current = window; !current->IsTopLevel() && current->GetParent(); current = current->GetParent())
    {
        wxAuiNotebook* notebook = wxDynamicCast(current->GetParent(), wxAuiNotebook);
        if (!notebook)
            continue;
        // Tab bars are children of the notebook too, but not pages.
        const int page = notebook->GetPageIndex(current);
        if (page != wxNOT_FOUND && notebook->GetSelection() != page)
            notebook->SetSelection(page);
    }
}

wxWindow* UIUtilities::FindDescendantOfClass(wxWindow* window, wxClassInfo* classInfo)
{
    if (!window || !classInfo)
        return nullptr;
    // A hidden window of the class is not returned, but its children are still searched.
    if (window->IsShown() && window->IsKindOf(classInfo))
        return window;
    // Children are taken in list order, and each subtree is searched in full before the next
    // sibling.
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        if (wxWindow* found = FindDescendantOfClass(child, classInfo))
            return found;
    }
    return nullptr;
}
