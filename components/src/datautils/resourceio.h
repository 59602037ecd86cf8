#ifndef TAVOLUX_RESOURCEIO_H
#define TAVOLUX_RESOURCEIO_H

#include <cstddef>

#include <wx/buffer.h>
#include <wx/image.h>
#include <wx/string.h>

class WXDLLIMPEXP_FWD_BASE wxFileSystem;
class WXDLLIMPEXP_FWD_BASE wxInputStream;

// Byte-level helpers shared by the resource loaders. None of them silences
// the toolkit's log; callers that read damaged archives do that themselves.
namespace ResourceIO {

// Everything up to the end of the stream or its first read error, so a
// damaged archive member gives what could be read.
wxMemoryBuffer ReadAll(wxInputStream& stream);

// Opens location through fileSystem and reads it whole. False when it does
// not open.
bool ReadLocation(wxFileSystem& fileSystem, const wxString& location, wxMemoryBuffer& bytes);

// Reads a whole local file; an existing file that cannot be read gives no
// bytes.
wxMemoryBuffer ReadLocalFile(const wxString& path);

// A picture of the given wxBitmapType decoded from memory (archive streams
// cannot seek, which most image readers need); invalid when there is none.
wxImage ImageFromBytes(const wxMemoryBuffer& bytes, int bitmapType);

// One character per byte (Latin-1), up to the first NUL.
wxString Latin1Text(const wxMemoryBuffer& bytes);
// UTF-8 up to the first NUL; empty when the bytes are not valid UTF-8.
wxString Utf8Text(const wxMemoryBuffer& bytes);

// Creates or truncates path and writes the bytes; false if that fails.
bool WriteLocalFile(const wxString& path, const wxMemoryBuffer& bytes);

// Put a resource into the in-memory file system ("memory:" + name). A file
// of that name added earlier is replaced, not reported as a duplicate.
void AddMemoryFile(const wxString& name, const void* data, size_t size);
// The picture is stored in the given wxBitmapType, or as PNG (else BMP) when
// that type cannot be written.
void AddMemoryImage(const wxString& name, const wxImage& image, int bitmapType);

} // namespace ResourceIO

#endif
