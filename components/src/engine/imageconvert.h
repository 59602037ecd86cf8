#ifndef TAVOLUX_IMAGECONVERT_H
#define TAVOLUX_IMAGECONVERT_H

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include "engine/taskcontrol.h"

// Converting image files without any window: the workspace calls these and
// tells the user how it went.

enum tvConversionResult
{
    tvCONVERT_OK,
    // The source already is of the requested type.
    tvCONVERT_SAME_TYPE,
    // The requested size is not at least one pixel each way, or is more
    // than 2^27 pixels.
    tvCONVERT_BAD_SIZE,
    tvCONVERT_LOAD_FAILED,
    tvCONVERT_SAVE_FAILED,
    // The task was cancelled; nothing was written.
    tvCONVERT_CANCELLED,
    // The output's name is a symbolic link (to a file anywhere, or to
    // nothing): the link and what it points to were left alone.
    tvCONVERT_OUTPUT_IS_LINK
};

// The extension an output type name adds (".xpm" for "XPM", ...), or an
// empty string for a name that is no output type.
wxString tvOutputTypeExtension(const wxString& typeName);

// The image type an output type name writes (wxBITMAP_TYPE_XPM for "XPM",
// ...): what it is, whatever is at the destination now. -1 for "INC",
// which writes C, and for names that are no output type.
int tvOutputImageType(const wxString& typeName);

// folder + "/" + the source's file name without its last extension + the
// type's extension.
wxString tvMakeDestinationPath(const wxString& folder, const wxString& source, const wxString& typeName);

// Reads the picture at path (tvReadImage: upright, sRGB, 8 bits), and
// scales it to exactly size (aspect ratio not kept; tvScaleImage) when it
// differs. False, silently, when the file cannot be
// read as a picture, size is not usable (see tvCONVERT_BAD_SIZE) or the
// stage's task is cancelled; image is then untouched.
bool tvLoadImage(const wxString& path, const wxSize& size, wxImage& image, const tvTaskStage& stage = tvTaskStage());

// Writes image to destination as type (XPM through wxXPMWriter) with the
// toolkit's default settings. The file is written as a new file in the
// destination folder that takes the destination's place only once complete
// (tvSafeFileWriter), so a failed write leaves an existing file untouched
// and nothing else behind. A replaced file keeps its permissions. The
// destination's name is the program's, not one the user picked, so a
// symbolic link there is refused (tvCONVERT_OUTPUT_IS_LINK), never written
// through. tvCONVERT_OK, tvCONVERT_SAVE_FAILED (also for an invalid image
// or a type without a writer), tvCONVERT_OUTPUT_IS_LINK or
// tvCONVERT_CANCELLED.
tvConversionResult tvSaveImageFile(const wxImage& image, const wxString& destination, int type,
                                   const tvTaskStage& stage = tvTaskStage());

// Loads source at size and saves it to destination as type; a source of
// that type already (tvDetectImageType) is refused first, whatever the
// size, and a destination that is a symbolic link before anything is
// decoded. The
// control, if any, follows both steps and can cancel them.
tvConversionResult tvConvertImageFile(const wxString& source, const wxString& destination, int type, const wxSize& size,
                                      tvTaskControl* control = nullptr);

// Writes source's bytes to destination as a constant C array, through a
// new file as tvSaveImageFile does, a symbolic link refused as there.
// tvCONVERT_OK, tvCONVERT_LOAD_FAILED (source unreadable),
// tvCONVERT_SAVE_FAILED, tvCONVERT_OUTPUT_IS_LINK or tvCONVERT_CANCELLED.
tvConversionResult tvExportCData(const wxString& source, const wxString& destination, tvTaskControl* control = nullptr);

#endif
