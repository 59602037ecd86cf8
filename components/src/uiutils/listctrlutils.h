#ifndef TAVOLUX_LISTCTRLUTILS_H
#define TAVOLUX_LISTCTRLUTILS_H

#include <wx/string.h>

class WXDLLIMPEXP_FWD_CORE wxListCtrl;

// Conveniences for report-view list controls.
class ListCtrlUtilities
{
public:
    // The item's text in that column; empty when there is no such item or
    // column.
    static wxString GetItemTextColumn(wxListCtrl& list, long item, int column);

    // Selects item, first deselecting all others when deselectOthers is
    // set. False for an item the control does not have.
    static bool SelectItem(wxListCtrl& list, long item, bool deselectOthers);

    // The lowest-numbered selected item, or -1.
    static long GetSelection(wxListCtrl& list);

    // The first of the first columnCount columns whose right edge reaches
    // x, or 0 when none does. Columns the control lacks are not counted.
    static int FindColumn(wxListCtrl& list, int columnCount, int x);
};

#endif
