#include "engine/pixelpacker.h"

namespace {

std::uint64_t AlignUp(std::uint64_t bytes, std::uint64_t alignment)
{
    return (bytes + alignment - 1) / alignment * alignment;
}

} // namespace

tvPixelArrayLayout tvLayOutPixels(std::uint64_t width, std::uint64_t height, const tvPixelFormatSpec& spec)
{
    const tvPixelFormatTraits& traits = tvTraitsOf(spec.format);
    const std::uint64_t alignment = static_cast<std::uint64_t>(spec.strideAlign > 0 ? spec.strideAlign : 1);
    tvPixelArrayLayout layout;
    if (spec.layout == tvPixelLayout::VerticalPages)
    {
        // A byte for each column of a page.
        layout.stride = AlignUp(width, alignment);
        layout.rows = (height + 7) / 8;
    }
    else
    {
        layout.stride = AlignUp((width * traits.bitsPerPixel + 7) / 8, alignment);
        layout.rows = height;
    }
    layout.dataBytes = layout.stride * layout.rows;
    if (spec.format == tvPixelFormat::RGB565A8)
    {
        layout.alphaStride = AlignUp(width, alignment);
        layout.alphaOffset = layout.dataBytes;
        layout.dataBytes += layout.alphaStride * height;
    }
    return layout;
}

void tvPutWord(std::uint32_t word, int bytes, tvByteOrder order, std::uint8_t* out)
{
    for (int index = 0; index < bytes; ++index)
    {
        const int shift = order == tvByteOrder::Little ? 8 * index : 8 * (bytes - 1 - index);
        out[index] = static_cast<std::uint8_t>(word >> shift);
    }
}

tvPixelPacker::tvPixelPacker(const tvPixelFormatSpec& spec, int width, const tvPixelArrayLayout& layout)
    : m_spec(spec),
      m_width(width),
      m_layout(layout),
      m_bits(tvTraitsOf(spec.format).bitsPerPixel),
      m_wordBytes(tvTraitsOf(spec.format).wordBytes),
      m_msbFirst(tvEffectiveBitOrder(spec) == tvBitOrder::MsbFirst)
{}

void tvPixelPacker::Put(int y, const std::uint32_t* values, std::uint8_t* data) const
{
    if (m_spec.layout == tvPixelLayout::VerticalPages)
    {
        PutPageRow(y, values, data);
        return;
    }
    std::uint8_t* row = data + std::uint64_t(y) * m_layout.stride;
    if (m_wordBytes == 2 && m_spec.byteOrder == tvByteOrder::Little)
    {
        // The common case, RGB565 as most processors hold it, at full speed.
        for (int x = 0; x < m_width; ++x)
        {
            row[2 * x] = static_cast<std::uint8_t>(values[x]);
            row[2 * x + 1] = static_cast<std::uint8_t>(values[x] >> 8);
        }
    }
    else if (m_wordBytes > 0)
    {
        for (int x = 0; x < m_width; ++x)
            tvPutWord(values[x], m_wordBytes, m_spec.byteOrder, row + std::size_t(x) * m_wordBytes);
    }
    else if (m_bits == 8)
    {
        for (int x = 0; x < m_width; ++x)
            row[x] = static_cast<std::uint8_t>(values[x]);
    }
    else
    {
        PutBits(y, values, data);
    }
    if (m_spec.format == tvPixelFormat::RGB565A8)
    {
        std::uint8_t* alpha = data + m_layout.alphaOffset + std::uint64_t(y) * m_layout.alphaStride;
        for (int x = 0; x < m_width; ++x)
            alpha[x] = static_cast<std::uint8_t>(values[x] >> 16);
    }
}

void tvPixelPacker::PutBits(int y, const std::uint32_t* values, std::uint8_t* data) const
{
    std::uint8_t* row = data + std::uint64_t(y) * m_layout.stride;
    const int perByte = 8 / m_bits;
    for (int x = 0; x < m_width; ++x)
    {
        const int slot = x % perByte;
        const int shift = m_msbFirst ? 8 - m_bits * (slot + 1) : m_bits * slot;
        row[x / perByte] |= static_cast<std::uint8_t>(values[x] << shift);
    }
}

void tvPixelPacker::PutPageRow(int y, const std::uint32_t* values, std::uint8_t* data) const
{
    std::uint8_t* page = data + std::uint64_t(y / 8) * m_layout.stride;
    const int shift = m_msbFirst ? 7 - y % 8 : y % 8;
    for (int x = 0; x < m_width; ++x)
        page[x] |= static_cast<std::uint8_t>((values[x] & 1) << shift);
}
