#include "engine/imagescaling.h"

#include <cstdint>

#include "engine/readersupport.h"

namespace {

struct Colour
{
    unsigned char red, green, blue;
};

// Each block of xFactor x yFactor pixels averaged. With a mask colour,
// pixels of that colour are left out, and a block of nothing else keeps
// it; with alpha, the colours of transparent pixels are left out of the
// sums but not of the count.
bool ShrinkBy(const wxImage& image, int xFactor, int yFactor, wxImage& result, const tvTaskStage& stage)
{
    const std::size_t sourceWidth = static_cast<std::size_t>(image.GetWidth());
    const std::size_t width = sourceWidth / static_cast<std::size_t>(xFactor);
    const std::size_t height = static_cast<std::size_t>(image.GetHeight()) / static_cast<std::size_t>(yFactor);
    const bool masked = image.HasMask();
    const unsigned char* alphaIn = masked ? nullptr : image.GetAlpha();
    if (!tvAllocateImage(result, static_cast<int>(width), static_cast<int>(height), alphaIn != nullptr))
        return false;
    const Colour mask{image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue()};
    const unsigned char* rgbIn = image.GetData();
    unsigned char* rgbOut = result.GetData();
    unsigned char* alphaOut = result.GetAlpha();
    // A row of the result takes yFactor rows of the picture.
    tvRowProgress progress(stage, sourceWidth * static_cast<std::size_t>(yFactor), height);
    for (std::size_t y = 0; y < height; ++y)
    {
        if (!progress.Continue(y))
            return false;
        for (std::size_t x = 0; x < width; ++x)
        {
            std::uint64_t red = 0, green = 0, blue = 0, alpha = 0, counted = 0;
            for (std::size_t blockY = 0; blockY < static_cast<std::size_t>(yFactor); ++blockY)
            {
                const std::size_t first = (y * static_cast<std::size_t>(yFactor) + blockY) * sourceWidth +
                                          x * static_cast<std::size_t>(xFactor);
                for (std::size_t at = first; at < first + static_cast<std::size_t>(xFactor); ++at)
                {
                    const unsigned char* pixel = rgbIn + at * 3;
                    if (masked && pixel[0] == mask.red && pixel[1] == mask.green && pixel[2] == mask.blue)
                        continue;
                    const unsigned opacity = alphaIn ? alphaIn[at] : 255;
                    if (opacity > 0)
                    {
                        red += pixel[0];
                        green += pixel[1];
                        blue += pixel[2];
                    }
                    alpha += opacity;
                    ++counted;
                }
            }
            if (counted == 0)
            {
                *rgbOut++ = mask.red;
                *rgbOut++ = mask.green;
                *rgbOut++ = mask.blue;
                continue;
            }
            if (alphaOut)
                *alphaOut++ = static_cast<unsigned char>(alpha / counted);
            *rgbOut++ = static_cast<unsigned char>(red / counted);
            *rgbOut++ = static_cast<unsigned char>(green / counted);
            *rgbOut++ = static_cast<unsigned char>(blue / counted);
        }
    }
    return true;
}

// The nearest pixel, found in 16.16 fixed point stepped as the toolkit
// steps it, so that both pick the same ones. A mask colour takes the place
// of alpha.
bool Nearest(const wxImage& image, const wxSize& size, wxImage& result, const tvTaskStage& stage)
{
    const unsigned char* alphaIn = image.HasMask() ? nullptr : image.GetAlpha();
    if (!tvAllocateImage(result, size.x, size.y, alphaIn != nullptr))
        return false;
    const std::uint64_t sourceWidth = static_cast<std::uint64_t>(image.GetWidth());
    const std::uint64_t xStep = (sourceWidth << 16) / static_cast<std::uint64_t>(size.x);
    const std::uint64_t yStep =
        (static_cast<std::uint64_t>(image.GetHeight()) << 16) / static_cast<std::uint64_t>(size.y);
    const unsigned char* rgbIn = image.GetData();
    unsigned char* rgbOut = result.GetData();
    unsigned char* alphaOut = result.GetAlpha();
    tvRowProgress progress(stage, static_cast<std::uint64_t>(size.x), static_cast<std::uint64_t>(size.y));
    std::uint64_t y = 0;
    for (int row = 0; row < size.y; ++row, y += yStep)
    {
        if (!progress.Continue(static_cast<std::uint64_t>(row)))
            return false;
        const std::uint64_t rowStart = (y >> 16) * sourceWidth;
        const unsigned char* rgbRow = rgbIn + rowStart * 3;
        const unsigned char* alphaRow = alphaIn ? alphaIn + rowStart : nullptr;
        std::uint64_t x = 0;
        for (int column = 0; column < size.x; ++column, x += xStep)
        {
            const unsigned char* pixel = rgbRow + (x >> 16) * 3;
            *rgbOut++ = pixel[0];
            *rgbOut++ = pixel[1];
            *rgbOut++ = pixel[2];
            if (alphaRow)
                *alphaOut++ = alphaRow[x >> 16];
        }
    }
    return true;
}

} // namespace

bool tvScaleImage(const wxImage& image, const wxSize& size, wxImage& scaled, const tvTaskStage& stage)
{
    if (!image.IsOk() || size.x < 1 || size.y < 1)
        return false;
    const int width = image.GetWidth(), height = image.GetHeight();
    wxImage result;
    if (size == image.GetSize())
        result = image;
    else if (width % size.x == 0 && height % size.y == 0 && width >= size.x && height >= size.y)
    {
        if (!ShrinkBy(image, width / size.x, height / size.y, result, stage))
            return false;
    }
    else if (!Nearest(image, size, result, stage))
        return false;
    if (image.HasMask())
        result.SetMaskColour(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue());
    stage.SetProgress(1);
    scaled = result;
    return true;
}
