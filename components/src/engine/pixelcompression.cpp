#include "engine/pixelcompression.h"

#include <cstring>

#include <lz4.h>
#include <lz4hc.h>

namespace {

constexpr std::size_t kMaxLiterals = 128;
constexpr std::size_t kMaxRepeats = 129;

bool SameUnit(const std::uint8_t* data, std::size_t a, std::size_t b, std::size_t unit)
{
    return std::memcmp(data + a * unit, data + b * unit, unit) == 0;
}

} // namespace

std::vector<std::uint8_t> tvRleEncode(const std::uint8_t* data, std::size_t size, std::size_t unit)
{
    std::vector<std::uint8_t> out;
    out.reserve(size / 2 + 16);
    const std::size_t units = size / unit;
    // A run pays once it saves a control byte: two units of two bytes or
    // more, three of one byte.
    const std::size_t shortestRun = unit > 1 ? 2 : 3;
    std::size_t at = 0, literalStart = 0;
    const auto flushLiterals = [&](std::size_t end) {
        while (literalStart < end)
        {
            const std::size_t count = std::min(end - literalStart, kMaxLiterals);
            out.push_back(static_cast<std::uint8_t>(count - 1));
            out.insert(out.end(), data + literalStart * unit, data + (literalStart + count) * unit);
            literalStart += count;
        }
    };
    while (at < units)
    {
        std::size_t run = 1;
        while (at + run < units && run < kMaxRepeats && SameUnit(data, at, at + run, unit))
            ++run;
        if (run >= shortestRun)
        {
            flushLiterals(at);
            out.push_back(static_cast<std::uint8_t>(run + 126));
            out.insert(out.end(), data + at * unit, data + (at + 1) * unit);
            at += run;
            literalStart = at;
        }
        else
        {
            at += run;
        }
    }
    flushLiterals(units);
    return out;
}

bool tvLz4Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& compressed)
{
    if (size > LZ4_MAX_INPUT_SIZE)
        return false;
    const int bound = LZ4_compressBound(static_cast<int>(size));
    compressed.resize(static_cast<std::size_t>(bound > 0 ? bound : 0));
    const int written = LZ4_compress_HC(reinterpret_cast<const char*>(data), reinterpret_cast<char*>(compressed.data()),
                                        static_cast<int>(size), bound, LZ4HC_CLEVEL_MIN);
    if (written <= 0 && size > 0)
        return false;
    compressed.resize(static_cast<std::size_t>(written > 0 ? written : 0));
    return true;
}
