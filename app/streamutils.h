#ifndef TAVOLUX_STREAMUTILS_H
#define TAVOLUX_STREAMUTILS_H

#include <wx/gdicmn.h>
#include <wx/string.h>

class WXDLLIMPEXP_FWD_BASE wxInputStream;
class WXDLLIMPEXP_FWD_BASE wxOutputStream;
class WXDLLIMPEXP_FWD_BASE wxDataInputStream;
class WXDLLIMPEXP_FWD_BASE wxDataOutputStream;
class WXDLLIMPEXP_FWD_BASE wxVariant;
class WXDLLIMPEXP_FWD_CORE wxDC;
class WXDLLIMPEXP_FWD_CORE wxListCtrl;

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

// Named values as records of name, type (1 integer, 2 floating point,
// 3 string, 4 boolean) and value, in the data stream's own encodings; a
// sequence ends with the record END of type 3 and value "END".
bool apWriteAttributeValue(const wxVariant& value, wxDataOutputStream& data);
bool apWriteAttributeEnd(wxDataOutputStream& data);

// Reads one record into value. False at the end record (value then holds
// it), for an unknown type (value unchanged), and for a stream that ends
// inside the record or names a string longer than what is left of it (value
// unchanged); so a reader loops while this returns true.
bool apReadAttributeValue(wxVariant& value, wxDataInputStream& data);

// Draws text word-wrapped inside rect, clipped to it. "%n", a line feed or
// a carriage return (with the character after it) break the line. Flags:
// 2 right-aligned, 4 centred horizontally, 16 bottom-aligned, 32 centred
// vertically. A word wider than rect gets a line of its own; a word of
// any length is kept whole.
bool apFormatText(wxDC& dc, const wxString& text, const wxRect& rect, int flags);

// The item's text in that column; empty when there is no such item or column.
wxString wxListCtrlGetItemTextColumn(wxListCtrl& list, long item, int column);

// Selects item, first deselecting all others when deselectOthers is set.
// False for an item the control does not have.
bool wxListCtrlSelectItem(wxListCtrl& list, long item, bool deselectOthers);

// The lowest-numbered selected item, or -1.
long wxListCtrlGetSelection(wxListCtrl& list);

// The first of the first columnCount columns whose right edge reaches x, or
// 0 when none does. Columns the control lacks are not counted.
int wxListCtrlFindColumn(wxListCtrl& list, int columnCount, int x);

// Rectangles with inclusive edges: right is x + width - 1.
bool apPtInRect(const wxRect& rect, const wxPoint& point);
bool apWhollyContains(const wxRect& outer, const wxRect& inner);
wxRect apCombineRectangles(const wxRect& a, const wxRect& b);

#endif
