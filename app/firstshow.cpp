#include "app/firstshow.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

void apPrepareFirstShow(wxTopLevelWindow* window)
{
    GtkWidget* widget = window->GetHandle();
    if (!widget || gtk_widget_get_realized(widget))
        return;
    // Only the toolkit's initial 1 by 1 allocation makes wxGTK step in.
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    if (allocation.width > 1 || allocation.height > 1)
        return;

    int width = 0, height = 0;
    window->GTKDoGetSize(&width, &height);
    if (width < 1 || height < 1)
        return;
    allocation = {0, 0, width, height};
    gtk_widget_set_allocation(widget, &allocation);
}

void apRealize(wxTopLevelWindow* window)
{
    if (GtkWidget* widget = window->GetHandle())
        gtk_widget_realize(widget);
}
