#include "engine/pixelpalette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <libimagequant.h>

#include "engine/pixeldither.h"

namespace {

// The palette is chosen from about this many pixels, taken at even steps
// from a larger picture, so that choosing it takes some 20 ms whatever the
// size; libimagequant's speed 7 on them gives a closer palette than its
// faster settings on every pixel.
constexpr int kSamplePixels = 24000;
constexpr int kQuantiseSpeed = 7;

// Rows between looks at the task.
constexpr int kRowsPerCheck = 32;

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

int Channel(std::uint32_t argb, int index)
{
    // Red, green, blue, alpha.
    static const int kShifts[4] = {16, 8, 0, 24};
    return static_cast<int>((argb >> kShifts[index]) & 0xff);
}

// The palette entry nearest to a colour (the sum of the squared
// differences of red, green, blue and alpha; the first of equals), exactly,
// without comparing every entry: the colour space is cut into cells of 16
// levels a channel, and each cell, when first asked, keeps the entries
// that can be nearest to some colour inside it, from the one nearest to its
// centre out, so that the search stops as soon as the rest are farther than
// the best found.
class NearestColour
{
public:
    explicit NearestColour(const std::vector<std::uint32_t>& colours) : m_cells(std::size_t(1) << 16, Cell())
    {
        for (std::uint32_t colour : colours)
            m_colours.push_back({Channel(colour, 0), Channel(colour, 1), Channel(colour, 2), Channel(colour, 3)});
    }

    std::uint8_t Find(const int rgba[4])
    {
        // Neighbours are often the same colour.
        if (m_hasLast && std::equal(rgba, rgba + 4, m_last))
            return m_lastFound;
        Cell& cell = m_cells[std::size_t(rgba[0] >> 4) << 12 | std::size_t(rgba[1] >> 4) << 8 |
                             std::size_t(rgba[2] >> 4) << 4 | std::size_t(rgba[3] >> 4)];
        if (cell.count < 0)
            Fill(cell, rgba);
        // From the colour to the cell's centre.
        float offCentre = 0;
        for (int channel = 0; channel < 4; ++channel)
        {
            const float difference = static_cast<float>(rgba[channel] & 0x0f) - 7.5f;
            offCentre += difference * difference;
        }
        offCentre = std::sqrt(offCentre);
        int best = -1;
        std::uint8_t found = 0;
        for (int index = cell.start; index < cell.start + cell.count; ++index)
        {
            const Candidate& candidate = m_candidates[index];
            // No nearer than its distance to the centre less the colour's.
            const float nearest = candidate.fromCentre - offCentre;
            if (best >= 0 && nearest > 0 && nearest * nearest > static_cast<float>(best))
                break;
            int distance = 0;
            for (int channel = 0; channel < 4; ++channel)
            {
                const int difference = rgba[channel] - candidate.colour[channel];
                distance += difference * difference;
            }
            if (best < 0 || distance < best || (distance == best && candidate.entry < found))
            {
                best = distance;
                found = candidate.entry;
            }
        }
        std::copy(rgba, rgba + 4, m_last);
        m_lastFound = found;
        m_hasLast = true;
        return found;
    }

private:
    using Colour = std::array<int, 4>;

    struct Cell
    {
        int start = 0;
        int count = -1;
    };

    struct Candidate
    {
        float fromCentre;
        std::uint8_t entry;
        Colour colour;
    };

    // The cell's candidates: entries no farther from the cell than the
    // nearest entry's farthest corner, nearest to the centre first.
    void Fill(Cell& cell, const int rgba[4])
    {
        int low[4];
        for (int channel = 0; channel < 4; ++channel)
            low[channel] = rgba[channel] & 0xf0;
        long bound = -1;
        m_inside.resize(m_colours.size());
        for (std::size_t entry = 0; entry < m_colours.size(); ++entry)
        {
            long inside = 0, farthest = 0;
            for (int channel = 0; channel < 4; ++channel)
            {
                const int value = m_colours[entry][channel];
                const long below = value < low[channel]        ? low[channel] - value
                                   : value > low[channel] + 15 ? value - low[channel] - 15
                                                               : 0;
                const long far = std::max(std::abs(value - low[channel]), std::abs(value - low[channel] - 15));
                inside += below * below;
                farthest += far * far;
            }
            m_inside[entry] = inside;
            if (bound < 0 || farthest < bound)
                bound = farthest;
        }
        cell.start = static_cast<int>(m_candidates.size());
        for (std::size_t entry = 0; entry < m_colours.size(); ++entry)
        {
            if (m_inside[entry] > bound)
                continue;
            float centre = 0;
            for (int channel = 0; channel < 4; ++channel)
            {
                const float difference = static_cast<float>(m_colours[entry][channel] - low[channel]) - 7.5f;
                centre += difference * difference;
            }
            m_candidates.push_back({std::sqrt(centre), static_cast<std::uint8_t>(entry), m_colours[entry]});
        }
        cell.count = static_cast<int>(m_candidates.size()) - cell.start;
        std::stable_sort(m_candidates.begin() + cell.start, m_candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.fromCentre < b.fromCentre; });
    }

    std::vector<Colour> m_colours;
    std::vector<Cell> m_cells;
    std::vector<Candidate> m_candidates;
    // Each entry's distance to the cell being filled.
    std::vector<long> m_inside;
    int m_last[4] = {0, 0, 0, 0};
    std::uint8_t m_lastFound = 0;
    bool m_hasLast = false;
};

// Every other pixel of the picture, or every third, ..., at most about
// kSamplePixels of them.
std::vector<unsigned char> Sample(const unsigned char* rgba, int width, int height, int& sampleWidth, int& sampleHeight)
{
    const double pixels = double(width) * height;
    const int step = std::max(1, static_cast<int>(std::sqrt(pixels / kSamplePixels)));
    sampleWidth = (width + step - 1) / step;
    sampleHeight = (height + step - 1) / step;
    std::vector<unsigned char> sample(std::size_t(sampleWidth) * sampleHeight * 4);
    unsigned char* out = sample.data();
    for (int y = 0; y < height; y += step)
        for (int x = 0; x < width; x += step, out += 4)
            std::copy(rgba + (std::size_t(y) * width + x) * 4, rgba + (std::size_t(y) * width + x) * 4 + 4, out);
    return sample;
}

bool ChoosePalette(const unsigned char* rgba, int width, int height, int maxColours,
                   std::vector<std::uint32_t>& colours, const tvTaskStage& stage)
{
    const std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), maxColours) != LIQ_OK ||
        liq_set_speed(attr.get(), kQuantiseSpeed) != LIQ_OK)
        return false;
    liq_attr_set_progress_callback(attr.get(), Progress, const_cast<tvTaskStage*>(&stage));
    int sampleWidth = 0, sampleHeight = 0;
    const std::vector<unsigned char> sample = Sample(rgba, width, height, sampleWidth, sampleHeight);
    const std::unique_ptr<liq_image, ImageDeleter> image(
        liq_image_create_rgba(attr.get(), sample.data(), sampleWidth, sampleHeight, 0));
    if (!image)
        return false;
    liq_result* quantised = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &quantised) != LIQ_OK)
        return false;
    const std::unique_ptr<liq_result, ResultDeleter> result(quantised);
    const liq_palette* palette = liq_get_palette(result.get());
    colours.clear();
    for (unsigned index = 0; index < palette->count; ++index)
    {
        const liq_color& colour = palette->entries[index];
        colours.push_back(std::uint32_t(colour.a) << 24 | std::uint32_t(colour.r) << 16 | std::uint32_t(colour.g) << 8 |
                          colour.b);
    }
    return !colours.empty();
}

// Maps each pixel to the nearest colour: as it is, moved by the Bayer
// matrix's offset for its place (spanning the typical step between the
// palette's colours: the mean distance from each to its nearest neighbour),
// or with the errors of its neighbours carried to it, Floyd-Steinberg's
// way, in all four channels.
class Remap
{
public:
    Remap(const std::vector<std::uint32_t>& colours, tvDithering dithering, int width)
        : m_colours(colours),
          m_nearest(colours),
          m_dithering(dithering),
          m_spread(dithering == tvDithering::Ordered ? MeanStep(colours) : 0),
          m_errors(dithering == tvDithering::FloydSteinberg ? (std::size_t(width) + 2) * 4 : 0, 0),
          m_nextErrors(m_errors.size(), 0)
    {}

    void Row(const unsigned char* rgba, int width, int y, std::uint8_t* indices)
    {
        for (int x = 0; x < width; ++x, rgba += 4)
        {
            int wanted[4] = {0, 0, 0, 0};
            switch (m_dithering)
            {
            case tvDithering::None: std::copy(rgba, rgba + 4, wanted); break;
            case tvDithering::Ordered:
            {
                const double offset = tvBayerOffset(x, y) * m_spread;
                for (int channel = 0; channel < 3; ++channel)
                    wanted[channel] = Clamp(static_cast<int>(std::lround(rgba[channel] + offset)));
                wanted[3] = rgba[3];
                break;
            }
            case tvDithering::FloydSteinberg:
                // The errors are in sixteenths.
                for (int channel = 0; channel < 4; ++channel)
                    wanted[channel] =
                        (std::clamp(rgba[channel] * 16 + m_errors[(x + 1) * 4 + channel], 0, 255 * 16) + 8) / 16;
                break;
            }
            indices[x] = m_nearest.Find(wanted);
            if (m_dithering == tvDithering::FloydSteinberg)
                Spread(x, wanted, m_colours[indices[x]]);
        }
        if (m_dithering == tvDithering::FloydSteinberg)
        {
            m_errors.swap(m_nextErrors);
            std::fill(m_nextErrors.begin(), m_nextErrors.end(), 0);
        }
    }

private:
    static int Clamp(int value) { return std::clamp(value, 0, 255); }

    void Spread(int x, const int wanted[4], std::uint32_t chosen)
    {
        for (int channel = 0; channel < 4; ++channel)
        {
            const int error = wanted[channel] - Channel(chosen, channel);
            m_errors[(x + 2) * 4 + channel] += error * 7;
            m_nextErrors[x * 4 + channel] += error * 3;
            m_nextErrors[(x + 1) * 4 + channel] += error * 5;
            m_nextErrors[(x + 2) * 4 + channel] += error;
        }
    }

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
                for (int channel = 0; channel < 3; ++channel)
                {
                    const double difference = Channel(colours[a], channel) - Channel(colours[b], channel);
                    distance += difference * difference;
                }
                if (nearest < 0 || distance < nearest)
                    nearest = distance;
            }
            total += std::sqrt(nearest);
        }
        return total / colours.size();
    }

    const std::vector<std::uint32_t>& m_colours;
    NearestColour m_nearest;
    const tvDithering m_dithering;
    const double m_spread;
    std::vector<int> m_errors;
    std::vector<int> m_nextErrors;
};

} // namespace

bool tvPalettePicture(const unsigned char* rgba, int width, int height, int maxColours, tvDithering dithering,
                      tvPalettedPicture& picture, const tvTaskStage& stage)
{
    if (!ChoosePalette(rgba, width, height, maxColours, picture.colours, stage.Part(0.0, 0.5)))
        return false;
    picture.indices.assign(std::size_t(width) * height, 0);
    const tvTaskStage mapping = stage.Part(0.5, 1.0);
    Remap remap(picture.colours, dithering, width);
    for (int y = 0; y < height; ++y)
    {
        if (y % kRowsPerCheck == 0)
        {
            if (mapping.IsCancelled())
                return false;
            mapping.SetProgress(static_cast<double>(y) / height);
        }
        remap.Row(rgba + std::size_t(y) * width * 4, width, y, picture.indices.data() + std::size_t(y) * width);
    }
    stage.SetProgress(1);
    return !stage.IsCancelled();
}
