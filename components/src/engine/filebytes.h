#ifndef TAVOLUX_ENGINE_FILEBYTES_H
#define TAVOLUX_ENGINE_FILEBYTES_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include <wx/string.h>

#include "engine/bytereader.h"
#include "engine/taskcontrol.h"

// A file's bytes read into memory for the image readers. Only regular files
// are read: a FIFO, device or socket is refused without waiting on it. The
// bytes are copied rather than mapped, so a file shrinking under the reader
// cannot bring the process down.
class tvFileBytes
{
public:
    // The whole file; false (holding nothing) when it is no regular file,
    // cannot be read, is larger than maxBytes, or the stage's task is
    // cancelled (looked at between reads of a few megabytes, as progress is
    // reported).
    bool ReadAll(const wxString& path, std::uint64_t maxBytes, const tvTaskStage& stage = tvTaskStage());

    // The first count bytes, or the whole file when it is shorter.
    bool ReadHead(const wxString& path, std::size_t count);

    tvByteView View() const { return tvByteView(m_data.get(), m_size); }

private:
    bool Read(const wxString& path, std::uint64_t limit, bool refuseLarger, const tvTaskStage& stage);

    std::unique_ptr<unsigned char[]> m_data;
    std::size_t m_size = 0;
};

#endif
