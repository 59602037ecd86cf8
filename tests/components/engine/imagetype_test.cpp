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
        {"/a/b.jpe", -1},
        {"/a/b.ppm", -1},
        {"/a/b.xbm", -1},
        {"/a/b.tga", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxDetermineImageType(wxString::FromUTF8(c.path)), c.expected) << '"' << c.path << '"';
}

} // namespace
