// wxBigBufferedOutputStream: large pooled buffers, one per open stream,
// reused after closing, freed by ClearAllBuffers only when all are closed.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <wx/mstream.h>

#include "datautils/bigbuffer.h"

namespace {

std::string Contents(const wxMemoryOutputStream& out)
{
    // Sized to the stream's length first, so CopyTo has room for every byte written.
    std::string bytes(out.GetLength(), '\0');
    // An empty stream gives an empty string without calling CopyTo.
    if (!bytes.empty())
        out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

void Write(wxOutputStream& stream, const std::string& bytes)
{
    stream.Write(bytes.data(), bytes.size());
    // A fatal assertion in a void helper only leaves this helper; the calling test goes on, but
    // the failure is still reported.
    ASSERT_EQ(stream.LastWrite(), bytes.size());
}

void* BufferOf(const wxBigBufferedOutputStream& stream)
{
    // The start address tells which pooled buffer a stream holds, so two streams can be compared
    // by it.
    return stream.GetOutputStreamBuffer()->GetBufferStart();
}

// Each test runs in a process of its own, so the pool starts empty.
class BigBuffer : public ::testing::Test
{
protected:
    // Puts back the default size after tests that shrink it; new buffers in the first test are
    // expected to be exactly this size.
    ~BigBuffer() override { wxBigBufferedOutputStream::sm_bufferSize = 10000000; }
};

TEST_F(BigBuffer, NestedStreamsEachGetABufferThatIsThenReused)
{
    ASSERT_EQ(wxBigBufferedOutputStream::GetPoolSize(), 0u);
    // -1 means no stream is open; the outermost open stream has index 0.
    ASSERT_EQ(wxBigBufferedOutputStream::GetNestingIndex(), -1);

    wxMemoryOutputStream outerOut, innerOut, laterOut;
    void* innerBuffer = nullptr;
    {
        wxBigBufferedOutputStream outer(outerOut);
        EXPECT_EQ(wxBigBufferedOutputStream::GetPoolSize(), 1u);
        EXPECT_EQ(wxBigBufferedOutputStream::GetNestingIndex(), 0);
        // A new buffer is made at sm_bufferSize.
        EXPECT_EQ(outer.GetOutputStreamBuffer()->GetBufferSize(), 10000000u);
        Write(outer, "outer ");
        // Held back in the buffer until the stream is flushed.
        EXPECT_EQ(outerOut.GetLength(), 0);
        {
            wxBigBufferedOutputStream inner(innerOut);
            EXPECT_EQ(wxBigBufferedOutputStream::GetPoolSize(), 2u);
            EXPECT_EQ(wxBigBufferedOutputStream::GetNestingIndex(), 1);
            // Kept so that a later stream can be checked for reusing the same buffer.
            innerBuffer = BufferOf(inner);
            EXPECT_NE(innerBuffer, BufferOf(outer));
            Write(inner, "inner");
            // Writing to outer while inner is open goes to outer's own buffer, not to inner's.
            Write(outer, "still ");
        }
        // Closing inner flushes its buffer to its target at once.
        EXPECT_EQ(Contents(innerOut), "inner");
        EXPECT_EQ(wxBigBufferedOutputStream::GetNestingIndex(), 0);
        {
            wxBigBufferedOutputStream later(laterOut);
            EXPECT_EQ(wxBigBufferedOutputStream::GetPoolSize(), 2u);
            // The closed inner stream's buffer stays in the pool, so the next stream at depth 1
            // gets that same buffer and the pool stays at two.
            EXPECT_EQ(BufferOf(later), innerBuffer);
            Write(later, "later");
        }
        Write(outer, "outer");
    }
    EXPECT_EQ(Contents(outerOut), "outer still outer");
    // Closing outer flushes all three of its writes in order, after the inner streams have closed.
    EXPECT_EQ(Contents(laterOut), "later");
    EXPECT_EQ(wxBigBufferedOutputStream::GetNestingIndex(), -1);
    // Closing streams never shrinks the pool.
    EXPECT_EQ(wxBigBufferedOutputStream::GetPoolSize(), 2u);
}

TEST_F(BigBuffer, ClearAllBuffersFreesThePoolOnlyWhenNoStreamIsOpen)
{
    wxMemoryOutputStream out;
    {
        wxBigBufferedOutputStream first(out);
        {
            wxBigBufferedOutputStream second(out);
        }
        // Refuses while first is still open, and frees nothing at all, not even the buffer second
        // has given back.
        EXPECT_FALSE(wxBigBufferedOutputStream::ClearAllBuffers());
        EXPECT_EQ(wxBigBufferedOutputStream::GetPoolSize(), 2u);
        Write(first, "kept");
    }
    EXPECT_EQ(Contents(out), "kept");

    // With every stream closed, the whole pool is freed.
    EXPECT_TRUE(wxBigBufferedOutputStream::ClearAllBuffers());
    EXPECT_EQ(wxBigBufferedOutputStream::GetPoolSize(), 0u);
    // Clearing an empty pool also reports success.
    EXPECT_TRUE(wxBigBufferedOutputStream::ClearAllBuffers());

    // A new pool is made at the current size.
    wxBigBufferedOutputStream::sm_bufferSize = 64;
    wxMemoryOutputStream again;
    {
        wxBigBufferedOutputStream stream(again);
        EXPECT_EQ(wxBigBufferedOutputStream::GetPoolSize(), 1u);
        EXPECT_EQ(stream.GetOutputStreamBuffer()->GetBufferSize(), 64u);
        Write(stream, "new");
    }
    EXPECT_EQ(Contents(again), "new");
}

TEST_F(BigBuffer, WritesLargerThanTheBufferArriveWhole)
{
    // A 7-byte buffer, with chunk sizes below, equal to, just above and well above it, and one
    // empty chunk.
    wxBigBufferedOutputStream::sm_bufferSize = 7;
    std::string expected;
    wxMemoryOutputStream out;
    {
        wxBigBufferedOutputStream stream(out);
        for (size_t size : {1u, 6u, 7u, 8u, 0u, 20u, 3u})
        {
            std::string chunk;
            for (size_t i = 0; i < size; ++i)
                chunk += static_cast<char>('a' + (expected.size() + i) % 26);
            Write(stream, chunk);
            expected += chunk;
        }
        // Sync pushes out what is still buffered, so the target holds every byte before the stream
        // closes.
        stream.Sync();
        EXPECT_EQ(Contents(out), expected);
        Write(stream, "tail");
        expected += "tail";
    }
    // The tail written after Sync reaches the target when the stream is destroyed.
    EXPECT_EQ(Contents(out), expected);
}

// Closing streams in another order than they were opened must not let two
// open streams share a buffer.
TEST_F(BigBuffer, StreamsClosedOutOfOrderKeepTheirOwnBuffers)
{
    wxMemoryOutputStream firstOut, secondOut, thirdOut;
    auto first = std::make_unique<wxBigBufferedOutputStream>(firstOut);
    auto second = std::make_unique<wxBigBufferedOutputStream>(secondOut);
    Write(*first, "one");
    first.reset();
    // The nesting index has fallen to 0 although the stream still open is second, so the index
    // alone does not tell which buffers are in use.
    EXPECT_EQ(wxBigBufferedOutputStream::GetNestingIndex(), 0);

    auto third = std::make_unique<wxBigBufferedOutputStream>(thirdOut);
    // third must get a buffer other than the one second still holds.
    EXPECT_NE(BufferOf(*third), BufferOf(*second));
    // third reuses the buffer first gave back, so the pool does not grow.
    EXPECT_EQ(wxBigBufferedOutputStream::GetPoolSize(), 2u);
    Write(*second, "two");
    Write(*third, "three");
    // Interleaved writes must stay in separate streams and in their own order: "two" and then "2".
    Write(*second, "2");
    second.reset();
    third.reset();

    EXPECT_EQ(Contents(firstOut), "one");
    EXPECT_EQ(Contents(secondOut), "two2");
    EXPECT_EQ(Contents(thirdOut), "three");
    EXPECT_EQ(wxBigBufferedOutputStream::GetNestingIndex(), -1);
    // All three are closed, so the pool can be freed.
    EXPECT_TRUE(wxBigBufferedOutputStream::ClearAllBuffers());
}

} // namespace
