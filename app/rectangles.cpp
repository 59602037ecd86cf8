#include "app/rectangles.h"

#include <algorithm>

bool apPtInRect(const wxRect& rect, const wxPoint& point)
{
    return point.x >= rect.GetLeft() && point.x <= rect.GetRight() && point.y >= rect.GetTop() &&
           point.y <= rect.GetBottom();
}

bool apWhollyContains(const wxRect& outer, const wxRect& inner)
{
    return apPtInRect(outer, inner.GetTopLeft()) && apPtInRect(outer, inner.GetTopRight()) &&
           apPtInRect(outer, inner.GetBottomRight()) && apPtInRect(outer, inner.GetBottomLeft());
}

wxRect apCombineRectangles(const wxRect& a, const wxRect& b)
{
    const int left = std::min(a.GetLeft(), b.GetLeft());
    const int top = std::min(a.GetTop(), b.GetTop());
    const int right = std::max(a.GetRight(), b.GetRight());
    const int bottom = std::max(a.GetBottom(), b.GetBottom());
    return wxRect(left, top, right - left + 1, bottom - top + 1);
}
