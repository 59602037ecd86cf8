#include "uiutils/listctrlutils.h"

#include <algorithm>

#include <wx/listctrl.h>

wxString ListCtrlUtilities::GetItemTextColumn(wxListCtrl& list, long item, int column)
{
    // The control asserts on items and columns it does not have.
    if (item < 0 || item >= list.GetItemCount() || column < 0 || (column > 0 && column >= list.GetColumnCount()))
        return wxString();
    wxListItem info;
    info.SetId(item);
    info.SetColumn(column);
    info.SetMask(wxLIST_MASK_TEXT);
    if (!list.GetItem(info))
        return wxString();
    return info.GetText();
}

bool ListCtrlUtilities::SelectItem(wxListCtrl& list, long item, bool deselectOthers)
{
    if (item < 0 || item >= list.GetItemCount())
        return false;
    if (deselectOthers)
    {
        for (long other = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); other != -1;
             other = list.GetNextItem(other, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            list.SetItemState(other, 0, wxLIST_STATE_SELECTED);
    }
    return list.SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

long ListCtrlUtilities::GetSelection(wxListCtrl& list)
{
    const long count = list.GetItemCount();
    for (long item = 0; item < count; ++item)
    {
        if (list.GetItemState(item, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED)
            return item;
    }
    return -1;
}

int ListCtrlUtilities::FindColumn(wxListCtrl& list, int columnCount, int x)
{
    const int columns = std::min(columnCount, list.GetColumnCount());
    long long right = 0;
    for (int column = 0; column < columns; ++column)
    {
        right += list.GetColumnWidth(column);
        if (right >= x)
            return column;
    }
    return 0;
}
