#ifndef TAVOLUX_ENGINE_BYTEREADER_H
#define TAVOLUX_ENGINE_BYTEREADER_H

// The one place where the image readers touch their input: a read-only byte
// range and a cursor over it that checks every read.

#include <cstddef>
#include <cstdint>

// Bytes the readers may read and never write; the owner keeps them alive.
struct tvByteView
{
    const unsigned char* data = nullptr;
    std::size_t size = 0;

    tvByteView() = default;
    tvByteView(const unsigned char* bytes, std::size_t count) : data(bytes), size(count) {}

    bool empty() const { return size == 0; }

    // The bytes from offset to the end; empty when offset lies beyond it.
    tvByteView From(std::size_t offset) const;

    // At most the first count bytes.
    tvByteView First(std::size_t count) const;

    // Whether the bytes begin with text.
    bool StartsWith(const char* text) const;
};

// Space, tab, line feed, vertical tab, form feed and carriage return.
inline bool tvIsAsciiSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool tvIsAsciiDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// A cursor over a tvByteView. A read that would pass the end marks the
// reader failed for good: it then returns zeros and no longer moves, so a
// parser may read a whole header and check Failed() once.
class tvByteReader
{
public:
    explicit tvByteReader(tvByteView bytes) : m_bytes(bytes) {}

    bool Failed() const { return m_failed; }
    // For what the bytes hold but a parser does not accept.
    void Fail() { m_failed = true; }

    std::size_t Offset() const { return m_offset; }
    std::size_t Remaining() const { return m_bytes.size - m_offset; }
    bool AtEnd() const { return m_offset == m_bytes.size; }

    // Moves to offset from the start; failure beyond the end.
    void Seek(std::size_t offset);
    void Skip(std::size_t count);

    std::uint8_t U8();
    std::uint16_t U16LE();
    std::uint32_t U32LE();
    std::int32_t S32LE();
    std::uint16_t U16BE();

    // The next count bytes, the cursor moved past them; empty, and the
    // reader failed, when fewer remain.
    tvByteView Take(std::size_t count);

    // The next byte without moving on; -1 at the end or after a failure.
    int Peek() const;

    // Moves past ASCII white space (tvIsAsciiSpace).
    void SkipSpace();

    // An unsigned decimal number (digits only); failure when there is no
    // digit or the value exceeds maxValue.
    std::uint32_t Decimal(std::uint32_t maxValue);

private:
    // count bytes at the cursor, or null (and failed) when fewer remain.
    const unsigned char* Advance(std::size_t count);

    tvByteView m_bytes;
    std::size_t m_offset = 0;
    bool m_failed = false;
};

#endif
