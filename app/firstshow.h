#ifndef TAVOLUX_FIRSTSHOW_H
#define TAVOLUX_FIRSTSHOW_H

#include <wx/defs.h>

class WXDLLIMPEXP_FWD_CORE wxTopLevelWindow;

// To be called right before a top-level window is shown for the first
// time. wxGTK realizes such a window at 2 by 1 pixels while it waits for the
// window manager's frame extents; a window manager that confirms that size
// (openbox does) then has GTK lay out the menu bar, toolbar and notebook in
// 2 by 1 pixels, with a shower of GTK criticals. Given its size beforehand,
// the window is realized at that size instead.
void apPrepareFirstShow(wxTopLevelWindow* window);

// Realizes a window that is not shown yet: GTK's controls give their full
// best sizes only once realized. The window is then shown without waiting
// for the frame extents, so its size is best set as a client size.
void apRealize(wxTopLevelWindow* window);

#endif
