// The program's image-type detector, and its agreement with the browser's.
#include <gtest/gtest.h>

#include "app/imagetypes.h"
#include "engine/imagetype.h"

namespace {

TEST(AppImageType, AgreesWithTheBrowserForEveryKindOfName)
{
    struct Case
    {
        const char* path;
        int expected;
    };
    const Case cases[] = {
        {"/pictures/Photo.JPG", 17},
        {"/p/a.jpeg", 17},
        {"/pictures/scan.TIFF", 11},
        {"/a/b.tif", 11},
        {"/a/b.GIF", 13},
        {"/a/b.Bmp", 1},
        {"/a/b.png", 15},
        {"/a/b.pcx", 21},
        {"/a/b.pnm", 19},
        {"/a/b.XPM", 9},
        {"/my pictures/holiday 1.png", 15},
        {"/a/readme", -1},
        {"/a/archive.tar.gz", -1},
        {"/a/icon.ico", -1},
        {"/a/.png", -1},
        {"/a/b.png ", -1},
        {"/a/cat.my-png", -1},
        {"/a/b.p\"ng", -1},
        {"/pictures.png/file", -1},
        {"", -1},
        {"/a/b.", -1},
        {"/a/b.jpe", -1},
        {"/a/b.xbm", -1},
    };
    for (const Case& c : cases)
    {
        const wxString path = wxString::FromUTF8(c.path);
        EXPECT_EQ(apDetermineImageType(path), c.expected) << '"' << c.path << '"';
        EXPECT_EQ(wxDetermineImageType(path), apDetermineImageType(path)) << '"' << c.path << '"';
    }
}

} // namespace
