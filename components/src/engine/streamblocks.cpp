#include "engine/streamblocks.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <wx/file.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/wfstream.h>

#include "engine/streamreading.h"

bool apBufferedCopy(wxInputStream& in, wxOutputStream& out, unsigned long count)
{
    static unsigned char buffer[1024];
    while (count > 0)
    {
        const size_t chunk = std::min<unsigned long>(count, sizeof buffer);
        in.Read(buffer, chunk);
        // A short read still writes the whole chunk, but never bytes left
        // over from an earlier copy.
        const size_t got = std::min(in.LastRead(), chunk);
        std::memset(buffer + got, 0, chunk - got);
        out.Write(buffer, chunk);
        count -= chunk;
    }
    return true;
}

bool apCopyFileToStream(wxOutputStream& out, const wxString& filename)
{
    // Failure is the result; no message for the user.
    wxLogNull quiet;
    wxFileOffset length;
    {
        wxFile file;
        if (!file.Open(filename, wxFile::read))
            return false;
        length = file.Length();
    }
    if (length < 0)
        return false;
    wxFileInputStream in(filename);
    if (!in.IsOk())
        return false;
    return apBufferedCopy(in, out, static_cast<unsigned long>(length));
}

bool apCopyStreamToFile(wxInputStream& in, const wxString& filename, unsigned long count)
{
    wxLogNull quiet;
    wxFileOutputStream out(filename);
    if (!out.IsOk())
        return false;
    return apBufferedCopy(in, out, count);
}

unsigned char* apReadBlock(wxInputStream& in, unsigned long count)
{
    const wxFileOffset remaining = tvRemainingBytes(in);
    if (remaining != wxInvalidOffset && static_cast<unsigned long long>(remaining) >= count)
    {
        std::unique_ptr<unsigned char[]> block(new unsigned char[count]);
        if (count > 0 && !in.ReadAll(block.get(), count))
            return nullptr;
        return block.release();
    }
    std::vector<char> bytes;
    if (!tvReadExactly(in, count, bytes))
        return nullptr;
    unsigned char* block = new unsigned char[count];
    std::copy(bytes.begin(), bytes.end(), block);
    return block;
}

unsigned char* apReadBlock(const wxString& filename, unsigned long count)
{
    wxLogNull quiet;
    wxFileInputStream in(filename);
    if (!in.IsOk())
        return nullptr;
    return apReadBlock(in, count);
}

bool apWriteBlock(wxOutputStream& out, const unsigned char* bytes, unsigned long count)
{
    if (count > 0)
        out.Write(bytes, count);
    return out.IsOk();
}

bool apWriteBlock(const wxString& filename, const unsigned char* bytes, unsigned long count)
{
    wxLogNull quiet;
    wxFileOutputStream out(filename);
    if (!out.IsOk())
        return false;
    const bool written = apWriteBlock(out, bytes, count);
    return out.Close() && written;
}
