#ifndef TAVOLUX_METAFILEUTILS_H
#define TAVOLUX_METAFILEUTILS_H

#include <cstddef>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// Windows metafile helpers. This platform cannot draw metafiles, so the
// functions that would draw one do nothing and return false.
class wxMetaFileUtils
{
public:
    // A placeable metafile starts with this header, little-endian: key
    // (32 bits), handle (16), left, top, right, bottom (signed 16 each),
    // units per inch (16), reserved (32), checksum (16).
    static const size_t PlaceableHeaderSize = 22;
    static const wxUint32 PlaceableKey = 0x9AC6CDD7;

    static bool Init() { return false; }
    static bool CreateBitmapFromMetafile(const wxString& WXUNUSED(file), wxBitmap& WXUNUSED(bitmap),
                                         const wxSize& WXUNUSED(size) = wxDefaultSize)
    {
        return false;
    }
    static bool PasteToBitmap(wxBitmap& WXUNUSED(bitmap)) { return false; }

    // Reads a placeable header from the first size bytes of data: on success
    // rect spans left to right and top to bottom (ordered, so its size is
    // never negative) and unitsPerInch is set; otherwise neither is touched.
    // The checksum is not checked: writers often leave it wrong.
    static bool ReadPlaceableHeader(const unsigned char* data, size_t size, wxRect& rect, int& unitsPerInch);

    // Reads file's placeable header and writes the plain metafile after it
    // to file + ".mf" (replacing one that exists, only once all is copied),
    // whose name goes to outFile. False, with nothing written and outFile
    // empty, when file cannot be read, has no complete placeable header, or
    // the copy fails; a symbolic link at file + ".mf" is left alone.
    static bool CopyPlaceableToMetafile(const wxString& file, wxRect& rect, int& unitsPerInch, wxString& outFile);

    // Converts with an external converter: converterCommand (split like a
    // command line, never given to a shell) runs with the input's absolute
    // path and the output path as two more arguments. The output is
    // "<temp dir>/_tmp_<input name without extension>.svg", removed first
    // if it exists. On success message holds the converter's error and
    // output lines (blank lines dropped) and the result is whether the SVG
    // file now exists. When the converter cannot be run, or none is given,
    // the result is false and svgFile empty; message then says so.
    static bool ConvertWMFToSVG(const wxString& file, wxString& svgFile, const wxString& converterCommand,
                                wxString& message);
};

#endif
