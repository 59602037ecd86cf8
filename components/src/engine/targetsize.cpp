#include "engine/targetsize.h"

#include "engine/aspectratio.h"
#include "engine/imagereader.h"

tvPixelSize tvResolveSize(const tvSizeRequest& request, const wxSize& original)
{
    // Sides of 2^27 at most: the products below stay far inside 64 bits.
    const std::uint64_t width = original.x, height = original.y;
    const std::uint64_t wantedWidth = request.value.x, wantedHeight = request.value.y;
    using Kind = tvSizeRequest::Kind;
    switch (request.kind)
    {
    case Kind::Original: return {width, height};
    case Kind::Exact: return {wantedWidth, wantedHeight};
    case Kind::Width: return {wantedWidth, tvProportionalSide(wantedWidth, width, height)};
    case Kind::Height: return {tvProportionalSide(wantedHeight, height, width), wantedHeight};
    case Kind::Fit:
        // wantedWidth / width <= wantedHeight / height without floating
        // point: the smaller scale decides, and the other side, rounded,
        // stays inside.
        if (wantedWidth * height <= wantedHeight * width)
            return {wantedWidth, tvProportionalSide(wantedWidth, width, height)};
        return {tvProportionalSide(wantedHeight, height, width), wantedHeight};
    }
    return {width, height};
}

bool tvIsConvertibleSize(const tvPixelSize& size)
{
    return size.width >= 1 && size.height >= 1 && size.width <= tvMAX_IMAGE_PIXELS / size.height;
}
