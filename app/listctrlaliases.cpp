#include "app/listctrlaliases.h"

#include "uiutils/listctrlutils.h"

// The application's names for the list-control helpers of the utility library.
wxString wxListCtrlGetItemTextColumn(wxListCtrl& list, long item, int column)
{
    return ListCtrlUtilities::GetItemTextColumn(list, item, column);
}

bool wxListCtrlSelectItem(wxListCtrl& list, long item, bool deselectOthers)
{
    return ListCtrlUtilities::SelectItem(list, item, deselectOthers);
}

long wxListCtrlGetSelection(wxListCtrl& list)
{
    return ListCtrlUtilities::GetSelection(list);
}

int wxListCtrlFindColumn(wxListCtrl& list, int columnCount, int x)
{
    return ListCtrlUtilities::FindColumn(list, columnCount, x);
}
