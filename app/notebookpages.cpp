#include "app/notebookpages.h"

#include <wx/notebook.h>

int apFindNotebookPage(wxNotebook* notebook, const wxString& label)
{
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
        if (notebook->GetPageText(page) == label)
            return static_cast<int>(page);
    return -1;
}

wxWindow* apNotebookGetSelectedPage(wxNotebook* notebook)
{
    const int selection = notebook->GetSelection();
    return selection == wxNOT_FOUND ? nullptr : notebook->GetPage(selection);
}
