#ifndef TAVOLUX_ENGINE_PIXELCOMPRESSION_H
#define TAVOLUX_ENGINE_PIXELCOMPRESSION_H

#include <cstddef>
#include <cstdint>
#include <vector>

// Run-length encoding of units of unit bytes (a whole pixel where pixels
// are whole bytes), in packets that each start with a control byte c:
//   c < 128:  c + 1 units follow, as they are;
//   c >= 128: one unit follows, to be repeated c - 126 times (2 to 129).
// The size must be a multiple of unit. The decoder, in C:
//
//   size_t rle_decode(const uint8_t *in, size_t n, uint8_t *out, size_t unit)
//   {
//       size_t i = 0, o = 0;
//       while (i < n) {
//           unsigned c = in[i++], count = c < 128 ? c + 1 : c - 126;
//           for (unsigned k = 0; k < count; k++, o += unit)
//               memcpy(out + o, in + i + (c < 128 ? k * unit : 0), unit);
//           i += (c < 128 ? count : 1) * unit;
//       }
//       return o;
//   }
std::vector<std::uint8_t> tvRleEncode(const std::uint8_t* data, std::size_t size, std::size_t unit);

// The LZ4 block format (no frame), by LZ4's high-compression coder at its
// quickest level: a fifth smaller than the fast coder's output on
// pictures, and quick enough for the window's preview (higher levels gain
// another 2 % at twice the time). LZ4_decompress_safe decodes it. False
// when the data is too large for LZ4.
bool tvLz4Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& compressed);

#endif
