#ifndef TAVOLUX_PREPAREDPREVIEW_H
#define TAVOLUX_PREPAREDPREVIEW_H

#include <ctime>

#include <wx/image.h>
#include <wx/string.h>

// A preview made off the GUI thread: the request, then what the worker made
// of it.
struct tvPreparedPreview
{
    wxString path;
    // The size of the preview bitmap it is made for.
    wxSize previewSize;
    // The file's modification time when the preview was asked for (-1: the
    // file was missing): a file changed since then gives a stale preview.
    time_t modified = 0;

    // False when the plug-in has no preview for the file at all.
    bool prepared = false;
    // The picture reduced to fit; not ok when the file could not be read.
    wxImage image;
    wxSize originalSize;
};

#endif
