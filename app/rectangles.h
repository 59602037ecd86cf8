#ifndef TAVOLUX_RECTANGLES_H
#define TAVOLUX_RECTANGLES_H

#include <wx/gdicmn.h>

// Rectangles with inclusive edges: right is x + width - 1.
bool apPtInRect(const wxRect& rect, const wxPoint& point);
bool apWhollyContains(const wxRect& outer, const wxRect& inner);
wxRect apCombineRectangles(const wxRect& a, const wxRect& b);

#endif
