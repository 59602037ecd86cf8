#ifndef TAVOLUX_ENGINE_ATTRIBUTERECORDS_H
#define TAVOLUX_ENGINE_ATTRIBUTERECORDS_H

#include <wx/defs.h>

class WXDLLIMPEXP_FWD_BASE wxDataInputStream;
class WXDLLIMPEXP_FWD_BASE wxDataOutputStream;
class WXDLLIMPEXP_FWD_BASE wxVariant;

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

#endif
