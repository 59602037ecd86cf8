#include "engine/pixelpalette.h"

#include <cmath>
#include <memory>

#include <libimagequant.h>

#include "engine/pixeldither.h"

namespace {

struct AttrDeleter
{
    void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
};
struct ImageDeleter
{
    void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct ResultDeleter
{
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};

// Carries on (1) unless the task is cancelled (0).
int Progress(float percent, void* user)
{
    const tvTaskStage& stage = *static_cast<const tvTaskStage*>(user);
    stage.SetProgress(percent / 100.0);
    return stage.IsCancelled() ? 0 : 1;
}

std::uint32_t Argb(const liq_color& colour)
{
    return std::uint32_t(colour.a) << 24 | std::uint32_t(colour.r) << 16 | std::uint32_t(colour.g) << 8 | colour.b;
}

// Maps each pixel, its colour moved by the Bayer matrix's offset for its
// place, to the nearest palette entry. The offset spans the typical step
// between the palette's colours: the mean distance from each to its
// nearest neighbour.
class OrderedRemap
{
public:
    explicit OrderedRemap(const std::vector<std::uint32_t>& colours)
        : m_colours(colours), m_spread(MeanStep(colours)), m_cache(new Entry[kCacheSize])
    {}

    void Map(const unsigned char* rgba, int width, int height, std::vector<std::uint8_t>& indices)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const unsigned char* pixel = rgba + (std::size_t(y) * width + x) * 4;
                const double offset = tvBayerOffset(x, y) * m_spread;
                unsigned char moved[4];
                for (int channel = 0; channel < 3; ++channel)
                    moved[channel] = Clamp(pixel[channel] + offset);
                moved[3] = pixel[3];
                indices[std::size_t(y) * width + x] = Nearest(moved);
            }
    }

private:
    static constexpr std::size_t kCacheSize = 1 << 16;
    struct Entry
    {
        std::uint32_t key = 0;
        std::uint8_t index = 0;
        bool used = false;
    };

    static double MeanStep(const std::vector<std::uint32_t>& colours)
    {
        if (colours.size() < 2)
            return 0;
        double total = 0;
        for (std::size_t a = 0; a < colours.size(); ++a)
        {
            double nearest = -1;
            for (std::size_t b = 0; b < colours.size(); ++b)
            {
                if (a == b)
                    continue;
                double distance = 0;
                for (int shift : {16, 8, 0})
                {
                    const double channel = double((colours[a] >> shift) & 0xff) - double((colours[b] >> shift) & 0xff);
                    distance += channel * channel;
                }
                if (nearest < 0 || distance < nearest)
                    nearest = distance;
            }
            total += std::sqrt(nearest);
        }
        return total / colours.size();
    }

    static unsigned char Clamp(double value)
    {
        return static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : std::lround(value));
    }

    // Pictures repeat colours: each distinct one is searched once, mostly.
    std::uint8_t Nearest(const unsigned char rgba[4])
    {
        const std::uint32_t key =
            std::uint32_t(rgba[3]) << 24 | std::uint32_t(rgba[0]) << 16 | std::uint32_t(rgba[1]) << 8 | rgba[2];
        Entry& entry = m_cache[(key * 2654435761u) >> 16];
        if (entry.used && entry.key == key)
            return entry.index;
        long best = -1;
        std::uint8_t found = 0;
        for (std::size_t index = 0; index < m_colours.size(); ++index)
        {
            const std::uint32_t colour = m_colours[index];
            long distance = 0;
            for (int shift : {16, 8, 0, 24})
            {
                const long channel =
                    static_cast<long>((key >> shift) & 0xff) - static_cast<long>((colour >> shift) & 0xff);
                distance += channel * channel;
            }
            if (best < 0 || distance < best)
            {
                best = distance;
                found = static_cast<std::uint8_t>(index);
            }
        }
        entry = {key, found, true};
        return found;
    }

    const std::vector<std::uint32_t>& m_colours;
    const double m_spread;
    std::unique_ptr<Entry[]> m_cache;
};

} // namespace

bool tvPalettePicture(const unsigned char* rgba, int width, int height, int maxColours, tvDithering dithering,
                      tvPalettedPicture& picture, const tvTaskStage& stage)
{
    const std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), maxColours) != LIQ_OK)
        return false;
    // Choosing the palette is most of the work.
    const tvTaskStage choosing = stage.Part(0.0, 0.8);
    liq_attr_set_progress_callback(attr.get(), Progress, const_cast<tvTaskStage*>(&choosing));
    const std::unique_ptr<liq_image, ImageDeleter> image(liq_image_create_rgba(attr.get(), rgba, width, height, 0));
    if (!image)
        return false;
    liq_result* quantised = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &quantised) != LIQ_OK)
        return false;
    const std::unique_ptr<liq_result, ResultDeleter> result(quantised);

    picture.indices.assign(std::size_t(width) * height, 0);
    if (dithering == tvDithering::Ordered)
    {
        const liq_palette* palette = liq_get_palette(result.get());
        picture.colours.clear();
        for (unsigned index = 0; index < palette->count; ++index)
            picture.colours.push_back(Argb(palette->entries[index]));
        if (stage.IsCancelled())
            return false;
        OrderedRemap(picture.colours).Map(rgba, width, height, picture.indices);
    }
    else
    {
        const tvTaskStage mapping = stage.Part(0.8, 1.0);
        liq_result_set_progress_callback(result.get(), Progress, const_cast<tvTaskStage*>(&mapping));
        liq_set_dithering_level(result.get(), dithering == tvDithering::FloydSteinberg ? 1.0f : 0.0f);
        if (liq_write_remapped_image(result.get(), image.get(), picture.indices.data(), picture.indices.size()) !=
            LIQ_OK)
            return false;
        // Mapping refines the palette: it is read afterwards.
        const liq_palette* palette = liq_get_palette(result.get());
        picture.colours.clear();
        for (unsigned index = 0; index < palette->count; ++index)
            picture.colours.push_back(Argb(palette->entries[index]));
    }
    stage.SetProgress(1);
    return !stage.IsCancelled();
}
