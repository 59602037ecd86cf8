// Reads encoded image records from arbitrary bytes, from a stream that knows
// its length and from one that does not, and writes each back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <wx/datstrm.h>
#include <wx/mstream.h>

#include "fuzzsupport.h"
#include "engine/quorrel.h"

namespace {

// Like a pipe: no length, no seeking, and at most a few bytes per read.
class TrickleInputStream : public wxInputStream
{
public:
    TrickleInputStream(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        const size_t count = std::min({size, m_size - m_position, size_t(7)});
        std::memcpy(buffer, m_bytes + m_position, count);
        m_position += count;
        if (count == 0)
            m_lasterror = wxSTREAM_EOF;
        return count;
    }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_position = 0;
};

void ReadRecords(wxInputStream& in, bool bigEndian)
{
    wxDataInputStream data(in);
    data.BigEndianOrdered(bigEndian);
    wxQuorrel record;
    while (record.Read(in, data))
    {
        if ((record.GetBlockSize() == 0) != (record.GetBlockData() == nullptr))
            std::abort();

        wxMemoryOutputStream out;
        wxDataOutputStream writer(out);
        writer.BigEndianOrdered(bigEndian);
        if (!record.Write(out, writer) || out.GetLength() != static_cast<wxFileOffset>(8 + record.GetBlockSize()))
            std::abort();

        wxMemoryInputStream back(out);
        wxDataInputStream reader(back);
        reader.BigEndianOrdered(bigEndian);
        wxQuorrel copy;
        if (!copy.Read(back, reader) || copy.GetImageType() != record.GetImageType() ||
            copy.GetBlockSize() != record.GetBlockSize() ||
            (record.GetBlockSize() &&
             std::memcmp(copy.GetBlockData(), record.GetBlockData(), record.GetBlockSize()) != 0))
            std::abort();
    }
    if (record.GetBlockData() || record.GetBlockSize() || record.GetImageType() != -1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzFailOnAssert();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    const bool bigEndian = bytes[0] & 1;
    wxMemoryInputStream memory(bytes + 1, size - 1);
    ReadRecords(memory, bigEndian);
    TrickleInputStream trickle(bytes + 1, size - 1);
    ReadRecords(trickle, bigEndian);
    return 0;
}
