#ifndef TAVOLUX_ENGINE_STREAMBLOCKS_H
#define TAVOLUX_ENGINE_STREAMBLOCKS_H

#include <wx/string.h>

class WXDLLIMPEXP_FWD_BASE wxInputStream;
class WXDLLIMPEXP_FWD_BASE wxOutputStream;

// Copies exactly count bytes in chunks of at most 1024 through one shared
// buffer. Stream errors are not checked, and bytes a short read did not
// deliver are written as zeros. Not thread-safe.
bool apBufferedCopy(wxInputStream& in, wxOutputStream& out, unsigned long count);

// The whole file onto the stream; false when the file cannot be read.
bool apCopyFileToStream(wxOutputStream& out, const wxString& filename);

// count bytes of the stream into a new or truncated file.
bool apCopyStreamToFile(wxInputStream& in, const wxString& filename, unsigned long count);

// count bytes in a new array that the caller frees with delete[]. Null when
// the stream (or file) holds fewer bytes than asked: its remaining length is
// checked before allocating where the stream knows it, and otherwise the
// bytes are read in bounded chunks, so a bogus count costs no more memory
// than the data actually there. A count of 0 gives an empty array.
unsigned char* apReadBlock(wxInputStream& in, unsigned long count);
unsigned char* apReadBlock(const wxString& filename, unsigned long count);

// Whether the stream (or the new or truncated file) took the bytes.
bool apWriteBlock(wxOutputStream& out, const unsigned char* bytes, unsigned long count);
bool apWriteBlock(const wxString& filename, const unsigned char* bytes, unsigned long count);

#endif
