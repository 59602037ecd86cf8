#include "engine/readersupport.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/aspectratio.h"

bool tvFitsPixelLimit(std::uint64_t width, std::uint64_t height, std::uint64_t maxPixels)
{
    constexpr std::uint64_t kWxImageLimit = INT_MAX / 4;
    if (width < 1 || height < 1 || width > INT_MAX || height > INT_MAX)
        return false;
    const std::uint64_t pixels = width * height; // below 2^62
    return pixels <= maxPixels && pixels <= kWxImageLimit;
}

bool tvAllocateImage(wxImage& image, int width, int height, bool withAlpha)
{
    wxImage allocated;
    if (width < 1 || height < 1 || !allocated.Create(width, height, false))
        return false;
    if (withAlpha)
    {
        // Ours to allocate, so that a failure is seen here; the image frees it.
        void* alpha = std::malloc(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        if (!alpha)
            return false;
        allocated.SetAlpha(static_cast<unsigned char*>(alpha), false);
    }
    image = allocated;
    return true;
}

namespace {

constexpr std::uint64_t kPixelsPerLook = 1 << 18;

} // namespace

tvRowProgress::tvRowProgress(const tvTaskStage& stage, std::uint64_t rowPixels, std::uint64_t rows)
    : m_stage(stage),
      m_rows(std::max<std::uint64_t>(rows, 1)),
      m_rowsPerLook(std::max<std::uint64_t>(kPixelsPerLook / std::max<std::uint64_t>(rowPixels, 1), 1))
{}

bool tvRowProgress::Look(std::uint64_t y)
{
    if (m_stage.IsCancelled())
        return false;
    m_stage.SetProgress(static_cast<double>(y) / static_cast<double>(m_rows));
    m_nextLook = y + m_rowsPerLook;
    return true;
}

void tvDropZeroAlpha(wxImage& image)
{
    const unsigned char* alpha = image.IsOk() ? image.GetAlpha() : nullptr;
    if (!alpha)
        return;
    const std::size_t count = static_cast<std::size_t>(image.GetWidth()) * static_cast<std::size_t>(image.GetHeight());
    for (std::size_t i = 0; i < count; ++i)
        if (alpha[i] != 0)
            return;
    image.ClearAlpha();
}

wxSize tvFitInBox(const wxSize& image, const wxSize& box)
{
    const std::int64_t boxWidth = std::max(box.x, 1), boxHeight = std::max(box.y, 1);
    if (image.x < 1 || image.y < 1 || (image.x <= boxWidth && image.y <= boxHeight))
        return image;
    // The side that meets the box first limits: the width when the picture
    // is at least as wide, for its height, as the box.
    if (std::int64_t(image.x) * boxHeight >= std::int64_t(image.y) * boxWidth)
        return wxSize(static_cast<int>(boxWidth), static_cast<int>(tvProportionalSide(boxWidth, image.x, image.y)));
    return wxSize(static_cast<int>(tvProportionalSide(boxHeight, image.y, image.x)), static_cast<int>(boxHeight));
}
