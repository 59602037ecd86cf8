// Image types from file-name extensions.
#include <gtest/gtest.h>

#include "engine/imagetype.h"

namespace {

TEST(ImageType, ExtensionRules)
{
    struct Case
    {
        const char* path;
        int expected;
    };
    const Case cases[] = {
        {"/pictures/Photo.JPG", 17},
        {"/pictures/photo.jpeg", 17},
        {"/pictures/scan.TIFF", 11},
        {"/a/b.tif", 11},
        {"/a/b.Gif", 13},
        {"/a/b.bmp", 1},
        {"/a/b.PNG", 15},
        {"/a/b.pcx", 21},
        {"/a/b.pnm", 19},
        {"/a/b.xpm", 9},
        {"b.png", 15},
        {"/my pictures/holiday 1.png", 15},
        {"/a/readme", -1},
        {"/a/archive.tar.gz", -1},
        {"/a/icon.ico", -1},
        {"/a/.png", -1},
        {"/a/b.png ", -1},
        {"/a/cat.my-png", -1},
        {"/pictures.png/file", -1},
        {"/a/b.", -1},
        {"", -1},
        // PNM's other names and the formats of phones, browsers and icon
        // sets are images too; icons, cursors, X bitmaps, Targa and .jpe
        // still are not.
        {"/a/b.ppm", 19},
        {"/a/b.PGM", 19},
        {"/a/b.pbm", 19},
        {"/a/b.pam", 19},
        {"/a/b.webp", tvBITMAP_TYPE_WEBP},
        {"/a/b.HEIC", tvBITMAP_TYPE_HEIF},
        {"/a/b.heif", tvBITMAP_TYPE_HEIF},
        {"/a/b.hif", tvBITMAP_TYPE_HEIF},
        {"/a/b.avif", tvBITMAP_TYPE_HEIF},
        {"/a/b.svg", tvBITMAP_TYPE_SVG},
        {"/a/b.svgz", tvBITMAP_TYPE_SVG},
        {"/a/b.jxl", tvBITMAP_TYPE_JXL},
        {"/a/b.jpe", -1},
        {"/a/b.xbm", -1},
        {"/a/b.tga", -1},
        {"/a/b.cur", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxDetermineImageType(wxString::FromUTF8(c.path)), c.expected) << '"' << c.path << '"';
}

} // namespace
