#ifndef TAVOLUX_READERFUZZING_H
#define TAVOLUX_READERFUZZING_H

// What every image reader's fuzz target checks on its input, beyond the
// sanitizers: a decoded image is what the header reader declared (size,
// no alpha or mask it did not declare, no more pixels than allowed), starts
// the way the sniffer recognises, and a refused image leaves the caller's
// image untouched.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <wx/image.h>

#include "engine/bytereader.h"
#include "engine/readersupport.h"
#include "engine/taskcontrol.h"

// Below the program's 2^27, so that inputs declaring large pictures keep
// the runs fast; the check against it is the same code.
constexpr std::uint64_t kFuzzMaxPixels = std::uint64_t(1) << 22;

struct tvFuzzedReader
{
    bool (*sniff)(tvByteView);
    bool (*readInfo)(tvByteView, tvImageInfo&);
    bool (*decode)(tvByteView, std::uint64_t, wxImage&, const tvTaskStage&);
};

[[noreturn]] inline void tvFuzzReaderFailure(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

inline void tvFuzzImageReader(const tvFuzzedReader& reader, const std::uint8_t* data, std::size_t size)
{
    const tvByteView bytes(data, size);
    tvImageInfo info;
    const bool declared = reader.readInfo(bytes, info);
    const bool sniffed = reader.sniff(bytes);
    wxImage image;
    if (!reader.decode(bytes, kFuzzMaxPixels, image, tvTaskStage()))
    {
        if (image.IsOk())
            tvFuzzReaderFailure("a refused image was changed");
        return;
    }
    if (!declared)
        tvFuzzReaderFailure("decoded what the header reader refused");
    if (!sniffed)
        tvFuzzReaderFailure("decoded what the sniffer does not recognise");
    if (image.GetWidth() != info.width || image.GetHeight() != info.height)
        tvFuzzReaderFailure("the decoded size differs from the declared one");
    if (std::uint64_t(image.GetWidth()) * std::uint64_t(image.GetHeight()) > kFuzzMaxPixels)
        tvFuzzReaderFailure("more pixels than allowed");
    if (image.HasAlpha() && !info.hasAlpha)
        tvFuzzReaderFailure("alpha the header did not declare");
    if (image.HasMask() && !info.hasMask)
        tvFuzzReaderFailure("a mask the header did not declare");
}

#endif
