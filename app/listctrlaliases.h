#ifndef TAVOLUX_LISTCTRLALIASES_H
#define TAVOLUX_LISTCTRLALIASES_H

#include <wx/string.h>

class WXDLLIMPEXP_FWD_CORE wxListCtrl;

// The item's text in that column; empty when there is no such item or column.
wxString wxListCtrlGetItemTextColumn(wxListCtrl& list, long item, int column);

// Selects item, first deselecting all others when deselectOthers is set.
// False for an item the control does not have.
bool wxListCtrlSelectItem(wxListCtrl& list, long item, bool deselectOthers);

// The lowest-numbered selected item, or -1.
long wxListCtrlGetSelection(wxListCtrl& list);

// The first of the first columnCount columns whose right edge reaches x, or
// 0 when none does. Columns the control lacks are not counted.
int wxListCtrlFindColumn(wxListCtrl& list, int columnCount, int x);

#endif
