#ifndef TAVOLUX_ENGINE_STREAMREADING_H
#define TAVOLUX_ENGINE_STREAMREADING_H

#include <cstddef>
#include <vector>

#include <wx/stream.h>

// Bytes left in the stream, or wxInvalidOffset when it cannot tell. Filter
// streams report their source's length, so this is a hint, not a limit.
wxFileOffset tvRemainingBytes(wxInputStream& in);

// Exactly count bytes into bytes, read in bounded pieces that grow with what
// actually arrives, so a bogus count costs no more memory than the stream
// holds. False, with bytes empty, when the stream ends first.
bool tvReadExactly(wxInputStream& in, size_t count, std::vector<char>& bytes);

#endif
