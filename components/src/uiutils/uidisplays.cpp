// Keeping windows on the displays that exist now: a saved position may
// belong to a monitor that has since gone.
#include <algorithm>

#include <wx/display.h>

#include "uiutils/uiutils.h"

namespace {

bool IsDefault(const wxRect& rect)
{
    return rect.GetPosition() == wxDefaultPosition || rect.GetSize() == wxDefaultSize;
}

// The client area of the display holding point, if any.
bool AreaAt(const wxPoint& point, wxRect& area)
{
    for (unsigned int index = 0; index < wxDisplay::GetCount(); ++index)
    {
        const wxRect candidate = wxDisplay(index).GetClientArea();
        if (candidate.Contains(point))
        {
            area = candidate;
            return true;
        }
    }
    return false;
}

wxRect FirstArea()
{
    return wxDisplay(0u).GetClientArea();
}

// Brings the span [start, start + length) inside [areaStart, areaStart +
// areaLength) when it reaches past the end: moved back, or, when longer
// than the area, set to the whole area.
void FitSpan(int& start, int& length, int areaStart, int areaLength)
{
    if (start + length <= areaStart + areaLength)
        return;
    if (length > areaLength)
    {
        start = areaStart;
        length = areaLength;
    }
    else
        start = areaStart + areaLength - length;
}

} // namespace

bool UIUtilities::FixWindowRectForAvailableDisplays(wxRect& rect)
{
    if (IsDefault(rect))
        return true;
    wxRect area;
    if (AreaAt(rect.GetTopLeft(), area))
    {
        FitSpan(rect.x, rect.width, area.x, area.width);
        FitSpan(rect.y, rect.height, area.y, area.height);
    }
    else
    {
        area = FirstArea();
        rect.x = area.x;
        rect.y = area.y;
        rect.width = std::min(rect.width, area.width);
        rect.height = std::min(rect.height, area.height);
    }
    return true;
}

bool UIUtilities::FixWindowPositionForAvailableDisplays(wxPoint& point)
{
    wxRect area;
    if (point == wxDefaultPosition || AreaAt(point, area))
        return false;
    point = FirstArea().GetTopLeft();
    return true;
}

bool UIUtilities::IsWhollyOnOneDisplay(const wxRect& rect)
{
    if (IsDefault(rect))
        return true;
    wxRect area;
    return AreaAt(rect.GetTopLeft(), area) && area.Contains(rect.GetBottomRight());
}

wxRect UIUtilities::FitToWorkArea(const wxRect& rect)
{
    const int index = wxDisplay::GetFromPoint(rect.GetTopLeft());
    const wxRect area =
        (index == wxNOT_FOUND ? wxDisplay() : wxDisplay(static_cast<unsigned int>(index))).GetClientArea();
    wxRect fitted;
    fitted.width = std::min(std::max(rect.width, 1), area.width);
    fitted.height = std::min(std::max(rect.height, 1), area.height);
    // Only the area's own values are added up: saved ones may be near INT_MAX.
    fitted.x = std::max(std::min(rect.x, area.x + (area.width - fitted.width)), area.x);
    fitted.y = std::max(std::min(rect.y, area.y + (area.height - fitted.height)), area.y);
    return fitted;
}
