#ifndef TAVOLUX_BIGBUFFER_H
#define TAVOLUX_BIGBUFFER_H

#include <cstddef>
#include <memory>
#include <vector>

#include <wx/stream.h>

// One block of the pool that wxBigBufferedOutputStream writes through.
class wxBigStreamBuffer
{
public:
    explicit wxBigStreamBuffer(size_t size) : m_data(new char[size]), m_size(size) {}
    wxBigStreamBuffer(const wxBigStreamBuffer&) = delete;
    wxBigStreamBuffer& operator=(const wxBigStreamBuffer&) = delete;

    char* GetData() const { return m_data.get(); }
    size_t GetSize() const { return m_size; }

    // Whether an open stream writes through this block.
    bool m_inUse = false;

private:
    std::unique_ptr<char[]> m_data;
    size_t m_size;
};

// A buffered output stream with a very large buffer (sm_bufferSize bytes,
// 10 MB at start) for writing big files in few system calls. The buffers are
// kept in a pool and reused by later streams instead of being allocated each
// time; streams open at the same time (nested) each get their own.
// ClearAllBuffers frees the pool once no stream is open.
//
// The pool is not locked: use these streams from one thread.
class wxBigBufferedOutputStream : public wxBufferedOutputStream
{
public:
    explicit wxBigBufferedOutputStream(wxOutputStream& stream);
    // Flushes into the underlying stream and returns the buffer to the pool.
    ~wxBigBufferedOutputStream() override;

    // Frees every pooled buffer, unless a stream is still open (then false).
    static bool ClearAllBuffers();

    // How many buffers the pool holds, whether in use or not.
    static size_t GetPoolSize() { return sm_buffers.size(); }
    // The number of open streams less one: -1 when none is open.
    static int GetNestingIndex() { return sm_stackPtr; }

    // The size of buffers made from now on.
    static size_t sm_bufferSize;

private:
    wxBigStreamBuffer* m_pooled;

    static std::vector<std::unique_ptr<wxBigStreamBuffer>> sm_buffers;
    static int sm_stackPtr;

    wxDECLARE_NO_COPY_CLASS(wxBigBufferedOutputStream);
};

#endif
