// Files that bring the toolkit's own decoders down, for the tests of
// everything that loads images: the guarded loader, the image preview and
// the conversion engine. ImageMagick makes the well-formed files that some
// of them start from.
#ifndef TAVOLUX_DECODERBREAKERS_H
#define TAVOLUX_DECODERBREAKERS_H

#include <cstdio>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/string.h>

#include "support/testenv.h"

namespace decoderbreakers {

// Runs a command line; its standard output, or "<failed>".
inline std::string Run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return "<failed>";
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    return pclose(pipe) == 0 ? output : "<failed>";
}

inline std::string Quoted(const wxString& path)
{
    return "'" + path.utf8_string() + "'";
}

// ImageMagick writes output in the format given ("PNG8", "BMP3", ...), or
// the one its extension names.
inline bool MagickConvert(const std::string& arguments, const std::string& format, const wxString& output)
{
    const std::string target = (format.empty() ? std::string() : format + ":") + Quoted(output);
    return Run("/usr/bin/convert " + arguments + " " + target) != "<failed>" && wxFileExists(output);
}

// libvips' own tool, for the formats ImageMagick here does not write and
// for what only libvips does (ICC transforms with its built-in profiles,
// animated WebP); arguments name output last.
inline bool VipsRun(const std::string& arguments, const wxString& output)
{
    return Run("/usr/bin/vips " + arguments) != "<failed>" && wxFileExists(output);
}

// Options ("[lossless]", "[Q=100]") go to the writer.
inline bool VipsCopy(const wxString& from, const wxString& to, const char* options = "")
{
    return VipsRun("copy " + Quoted(from) + " " + Quoted(to + options), to);
}

// ImageMagick's picture, made in folder under a passing name.
inline void MakeWithImageMagick(const wxString& folder, const std::string& arguments, const std::string& format,
                                const wxString& name, std::string& bytes)
{
    const wxString path = folder + wxS("/") + name;
    ASSERT_TRUE(MagickConvert(arguments, format, path)) << name;
    bytes = ReadTextFile(path);
    wxRemoveFile(path);
}

// An LZW code size of 12 overruns the GIF decoder's tables.
inline void MakeLzwGif(const wxString& folder, std::string& gifBytes)
{
    ASSERT_NO_FATAL_FAILURE(
        MakeWithImageMagick(folder, "-size 64x48 gradient:red-blue", "", wxS("lzw-source.gif"), gifBytes));
    ASSERT_GT(gifBytes.size(), 13u);
    std::size_t at = 13 + (gifBytes[10] & 0x80 ? 3u << ((gifBytes[10] & 7) + 1) : 0);
    while (at < gifBytes.size() && gifBytes[at] == 0x21)
    {
        at += 2;
        while (at < gifBytes.size() && gifBytes[at] != 0)
            at += static_cast<unsigned char>(gifBytes[at]) + 1;
        ++at;
    }
    ASSERT_LT(at + 10, gifBytes.size());
    ASSERT_EQ(gifBytes[at], 0x2C);
    ASSERT_EQ(gifBytes[at + 9] & 0x80, 0) << "a local palette would move the code size";
    gifBytes[at + 10] = 12;
}

// A stray byte before the maximum value divides by zero.
inline void MakeMaxValuePnm(const wxString&, std::string& pnm)
{
    pnm = "P6\n64 48%255\n" + std::string(64 * 48 * 3, '\x7f');
}

// Far wider than its lines hold: the decoder reads on past them, and shows
// memory of the process in the picture.
inline void MakeWidePcx(const wxString&, std::string& pcx)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PCX))
        wxInitAllImageHandlers();
    // More than 256 colours: three planes of eight bits.
    wxImage picture(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture.SetRGB(x, y, x * 4, y * 5, 128);
    wxMemoryOutputStream written;
    ASSERT_TRUE(picture.SaveFile(written, wxBITMAP_TYPE_PCX));
    ASSERT_GE(written.GetLength(), 128);
    pcx.assign(128, '\0');
    written.CopyTo(&pcx[0], pcx.size());
    pcx[8] = static_cast<char>(53823 & 0xFF);
    pcx[9] = static_cast<char>(53823 >> 8);
    for (int i = 0; i < 4000; ++i)
        pcx += "\xFF\x11";
}

// An info header claiming 4 GB in a run-length encoded file corrupts the
// heap.
inline void MakeInfoSizeBmp(const wxString& folder, std::string& bmp)
{
    ASSERT_NO_FATAL_FAILURE(MakeWithImageMagick(
        folder, "-size 64x48 gradient:red-blue -colors 200 -type palette -compress RLE", "BMP3", wxS("rle.bmp"), bmp));
    ASSERT_GT(bmp.size(), 54u);
    ASSERT_EQ(bmp[30], 1) << "not RLE8";
    bmp.replace(14, 4, "\xFF\xFF\xFF\xFF");
}

struct Recipe
{
    const char* name;
    // Makes the bytes, with any help files in the folder given.
    void (*make)(const wxString& folder, std::string& bytes);
};

inline std::ostream& operator<<(std::ostream& out, const Recipe& recipe)
{
    return out << recipe.name;
}

// Makes the recipe's file in folder; path names it.
inline void MakeFile(const Recipe& recipe, const wxString& folder, wxString& path)
{
    std::string bytes;
    ASSERT_NO_FATAL_FAILURE(recipe.make(folder, bytes)) << recipe.name;
    path = folder + wxS("/") + wxString::FromUTF8(recipe.name);
    ASSERT_TRUE(WriteTextFile(path, bytes));
}

// "lzw_gif" for "lzw.gif", as test names go.
inline std::string TestName(const ::testing::TestParamInfo<Recipe>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '.')
            c = '_';
    return name;
}

const Recipe kRecipes[] = {
    {"lzw.gif", MakeLzwGif},
    {"maxvalue.pnm", MakeMaxValuePnm},
    {"wide.pcx", MakeWidePcx},
    {"infosize.bmp", MakeInfoSizeBmp},
};

} // namespace decoderbreakers

#endif
