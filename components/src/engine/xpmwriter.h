#ifndef TAVOLUX_XPMWRITER_H
#define TAVOLUX_XPMWRITER_H

#include <wx/image.h>
#include <wx/object.h>

class WXDLLIMPEXP_FWD_BASE wxOutputStream;

// Saves an image as XPM, first reducing it to at most 256 colours when it
// has more, since XPM keeps its colours in a table. Transparency becomes
// the table's "None" colour. Needs the toolkit's XPM handler registered.
class wxXPMWriter : public wxObject
{
public:
    wxXPMWriter() = default;

    // Writes image to filename; the image itself is never changed. False
    // when the file cannot be written, and when filename is a symbolic
    // link, which is left alone (see tvSaveImageFile).
    bool WriteImage(const wxImage& image, const wxString& filename);

    // Writes image to stream; the XPM array is named after filename, as if
    // the image were saved under that name.
    bool WriteImage(const wxImage& image, wxOutputStream& stream, const wxString& filename);

    wxDECLARE_CLASS(wxXPMWriter);
};

#endif
