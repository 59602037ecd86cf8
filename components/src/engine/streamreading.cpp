#include "engine/streamreading.h"

#include <algorithm>

namespace {

// Largest piece read at a time when a stream cannot tell how much it holds.
const size_t kReadChunk = 64 * 1024;

} // namespace

wxFileOffset tvRemainingBytes(wxInputStream& in)
{
    const wxFileOffset length = in.GetLength();
    const wxFileOffset position = in.TellI();
    if (length == wxInvalidOffset || position == wxInvalidOffset || position > length)
        return wxInvalidOffset;
    return length - position;
}

bool tvReadExactly(wxInputStream& in, size_t count, std::vector<char>& bytes)
{
    bytes.clear();
    const wxFileOffset remaining = tvRemainingBytes(in);
    if (remaining != wxInvalidOffset)
        bytes.reserve(std::min<unsigned long long>(static_cast<unsigned long long>(remaining), count));
    while (bytes.size() < count)
    {
        const size_t start = bytes.size();
        const size_t chunk = std::min(count - start, kReadChunk);
        bytes.resize(start + chunk);
        if (!in.ReadAll(bytes.data() + start, chunk))
        {
            bytes.clear();
            return false;
        }
    }
    return true;
}
