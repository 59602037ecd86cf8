#include "engine/bytereader.h"

#include <cstring>

tvByteView tvByteView::From(std::size_t offset) const
{
    if (offset >= size)
        return tvByteView();
    return tvByteView(data + offset, size - offset);
}

tvByteView tvByteView::First(std::size_t count) const
{
    return tvByteView(data, count < size ? count : size);
}

bool tvByteView::StartsWith(const char* text) const
{
    const std::size_t length = std::strlen(text);
    return length == 0 || (size >= length && std::memcmp(data, text, length) == 0);
}

const unsigned char* tvByteReader::Advance(std::size_t count)
{
    if (m_failed || count > Remaining())
    {
        m_failed = true;
        return nullptr;
    }
    const unsigned char* at = m_bytes.data + m_offset;
    m_offset += count;
    return at;
}

void tvByteReader::Seek(std::size_t offset)
{
    if (m_failed || offset > m_bytes.size)
        m_failed = true;
    else
        m_offset = offset;
}

void tvByteReader::Skip(std::size_t count)
{
    Advance(count);
}

std::uint8_t tvByteReader::U8()
{
    const unsigned char* at = Advance(1);
    return at ? at[0] : 0;
}

std::uint16_t tvByteReader::U16LE()
{
    const unsigned char* at = Advance(2);
    return at ? static_cast<std::uint16_t>(at[0] | at[1] << 8) : 0;
}

std::uint32_t tvByteReader::U32LE()
{
    const unsigned char* at = Advance(4);
    if (!at)
        return 0;
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

std::int32_t tvByteReader::S32LE()
{
    const std::uint32_t value = U32LE();
    // Two's complement without an implementation-defined conversion.
    return value <= 0x7FFFFFFFu ? std::int32_t(value) : -std::int32_t(~value) - 1;
}

std::uint16_t tvByteReader::U16BE()
{
    const unsigned char* at = Advance(2);
    return at ? static_cast<std::uint16_t>(at[0] << 8 | at[1]) : 0;
}

tvByteView tvByteReader::Take(std::size_t count)
{
    const unsigned char* at = Advance(count);
    return at ? tvByteView(at, count) : tvByteView();
}

int tvByteReader::Peek() const
{
    if (m_failed || AtEnd())
        return -1;
    return m_bytes.data[m_offset];
}

void tvByteReader::SkipSpace()
{
    while (!m_failed && !AtEnd() && tvIsAsciiSpace(m_bytes.data[m_offset]))
        ++m_offset;
}

std::uint32_t tvByteReader::Decimal(std::uint32_t maxValue)
{
    if (m_failed || AtEnd() || !tvIsAsciiDigit(m_bytes.data[m_offset]))
    {
        m_failed = true;
        return 0;
    }
    std::uint64_t value = 0;
    while (!AtEnd() && tvIsAsciiDigit(m_bytes.data[m_offset]))
    {
        value = value * 10 + (m_bytes.data[m_offset] - '0');
        if (value > maxValue)
        {
            m_failed = true;
            return 0;
        }
        ++m_offset;
    }
    return static_cast<std::uint32_t>(value);
}
