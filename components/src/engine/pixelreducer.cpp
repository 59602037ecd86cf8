#include "engine/pixelreducer.h"

#include <algorithm>

#include "engine/pixelchannels.h"

namespace {

// Rec. 601 weights in 256ths: a grey stays the same grey.
int Luma(const unsigned char rgba[4])
{
    return (77 * rgba[0] + 150 * rgba[1] + 29 * rgba[2] + 128) >> 8;
}

} // namespace

tvPixelReducer::tvPixelReducer(const wxImage& picture, const tvPixelFormatSpec& spec)
    : m_picture(picture),
      m_width(picture.GetWidth()),
      m_rgb(picture.GetData()),
      m_alpha(picture.HasAlpha() ? picture.GetAlpha() : nullptr),
      m_spec(spec),
      m_keepAlpha(tvFormatKeepsAlpha(spec))
{
    const tvPixelFormatTraits& traits = tvTraitsOf(spec.format);
    const int width = picture.GetWidth();
    std::vector<int> depths;
    if (traits.colour)
    {
        const tvPixelFields& fields = tvFieldsOf(spec.format);
        depths = {fields.red.bits, fields.green.bits, fields.blue.bits, fields.alpha.bits};
    }
    else if (!traits.indexed)
        depths = {traits.bitsPerPixel};
    for (int bits : depths)
        m_quantisers.push_back(std::make_unique<tvChannelQuantiser>(bits, spec.dithering, spec.threshold, width));
}

tvPixelReducer::~tvPixelReducer() = default;

bool tvPixelReducer::Prepare(const tvTaskStage& stage)
{
    const tvPixelFormatTraits& traits = tvTraitsOf(m_spec.format);
    if (!traits.indexed)
        return true;
    const int width = m_picture.GetWidth(), height = m_picture.GetHeight();
    std::vector<unsigned char> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
    {
        if (stage.IsCancelled())
            return false;
        for (int x = 0; x < width; ++x)
            Source(x, y, &rgba[(std::size_t(y) * width + x) * 4]);
    }
    if (!tvPalettePicture(rgba.data(), width, height, 1 << traits.bitsPerPixel, m_spec.dithering, m_paletted, stage))
        return false;
    m_shownPalette.resize(m_paletted.colours.size());
    for (std::size_t index = 0; index < m_paletted.colours.size(); ++index)
        tvUnpackFields(tvFieldsOf(m_spec.paletteFormat), tvColourWord(m_spec.paletteFormat, m_paletted.colours[index]),
                       m_shownPalette[index].data());
    return true;
}

void tvPixelReducer::Source(int x, int y, unsigned char rgba[4]) const
{
    const std::size_t index = std::size_t(y) * m_width + x;
    const unsigned char* rgb = m_rgb + index * 3;
    const unsigned char alpha = m_alpha ? m_alpha[index] : 255;
    if (m_keepAlpha || alpha == 255)
    {
        std::copy(rgb, rgb + 3, rgba);
        rgba[3] = alpha;
        return;
    }
    const std::uint32_t background = m_spec.background;
    for (int channel = 0; channel < 3; ++channel)
    {
        const int under = static_cast<int>((background >> (16 - 8 * channel)) & 0xff);
        rgba[channel] = static_cast<unsigned char>((rgb[channel] * alpha + under * (255 - alpha) + 127) / 255);
    }
    rgba[3] = 255;
}

void tvPixelReducer::Row(int y, std::uint32_t* values)
{
    const tvPixelFormatTraits& traits = tvTraitsOf(m_spec.format);
    const int width = m_width;
    if (traits.indexed)
    {
        const std::uint8_t* indices = m_paletted.indices.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x)
            values[x] = indices[x];
        return;
    }
    unsigned char rgba[4];
    if (traits.colour)
    {
        const tvPixelFields& fields = tvFieldsOf(m_spec.format);
        tvChannelQuantiser &red = *m_quantisers[0], &green = *m_quantisers[1], &blue = *m_quantisers[2],
                           &alpha = *m_quantisers[3];
        for (int x = 0; x < width; ++x)
        {
            Source(x, y, rgba);
            values[x] = tvPackFields(fields, red.Level(rgba[0], x, y), green.Level(rgba[1], x, y),
                                     blue.Level(rgba[2], x, y), alpha.Level(rgba[3], x, y));
        }
    }
    else
    {
        tvChannelQuantiser& quantiser = *m_quantisers[0];
        for (int x = 0; x < width; ++x)
        {
            Source(x, y, rgba);
            values[x] = static_cast<std::uint32_t>(quantiser.Level(traits.grey ? Luma(rgba) : rgba[3], x, y));
        }
    }
    for (auto& quantiser : m_quantisers)
        quantiser->EndRow();
}

void tvPixelReducer::Show(std::uint32_t value, unsigned char rgba[4]) const
{
    const tvPixelFormatTraits& traits = tvTraitsOf(m_spec.format);
    if (traits.colour)
        tvUnpackFields(tvFieldsOf(m_spec.format), value, rgba);
    else if (traits.indexed)
        std::copy(m_shownPalette[value].begin(), m_shownPalette[value].end(), rgba);
    else
    {
        const int level = tvExpandLevel(static_cast<int>(value), traits.bitsPerPixel);
        const unsigned char shade = traits.grey ? static_cast<unsigned char>(level) : 0;
        rgba[0] = rgba[1] = rgba[2] = shade;
        rgba[3] = traits.grey ? 255 : static_cast<unsigned char>(level);
    }
}
