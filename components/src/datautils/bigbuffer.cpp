#include "datautils/bigbuffer.h"

size_t wxBigBufferedOutputStream::sm_bufferSize = 10000000;
std::vector<std::unique_ptr<wxBigStreamBuffer>> wxBigBufferedOutputStream::sm_buffers;
int wxBigBufferedOutputStream::sm_stackPtr = -1;

wxBigBufferedOutputStream::wxBigBufferedOutputStream(wxOutputStream& stream)
    : wxBufferedOutputStream(stream), m_pooled(nullptr)
{
    // The first free buffer: with streams closed in the reverse order of
    // opening, the one at the nesting index. Taking a free one rather than
    // that index keeps two streams from sharing a buffer when they are
    // closed in another order.
    for (const auto& buffer : sm_buffers)
        if (!buffer->m_inUse)
        {
            m_pooled = buffer.get();
            break;
        }
    if (!m_pooled)
    {
        sm_buffers.push_back(std::make_unique<wxBigStreamBuffer>(sm_bufferSize));
        m_pooled = sm_buffers.back().get();
    }
    m_pooled->m_inUse = true;
    ++sm_stackPtr;

    // The stream's own buffer object points into the pooled block without
    // owning it, so the base class can delete the object while the block
    // stays in the pool.
    m_o_streambuf->SetBufferIO(m_pooled->GetData(), m_pooled->GetSize(), false);
}

wxBigBufferedOutputStream::~wxBigBufferedOutputStream()
{
    // Flush while the block is still ours; the base class flushes again,
    // but by then there is nothing left to write.
    Sync();
    m_o_streambuf->SetBufferIO(nullptr, size_t(0), false);
    m_pooled->m_inUse = false;
    --sm_stackPtr;
}

bool wxBigBufferedOutputStream::ClearAllBuffers()
{
    if (sm_stackPtr != -1)
        return false;
    // swap, not clear, so that the vector's own storage goes as well.
    std::vector<std::unique_ptr<wxBigStreamBuffer>>().swap(sm_buffers);
    return true;
}
