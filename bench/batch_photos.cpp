// Writes the photographs of the batch benchmark: COUNT photograph-like
// pictures of 2 to 12 megapixels, JPEG and PNG in turn, into FOLDER.
// Usage: batch_photos FOLDER COUNT
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/init.h>

#include "support/photograph.h"

int main(int argc, char** argv)
{
    if (argc != 3 || std::atoi(argv[2]) < 1)
    {
        std::fprintf(stderr, "usage: batch_photos FOLDER COUNT\n");
        return 2;
    }
    wxInitializer toolkit;
    if (!toolkit.IsOk())
        return 1;
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxPNGHandler);

    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]);
    for (int index = 0; index < count; ++index)
    {
        // 2, 4, ... 12 megapixels at 4:3; the types alternate within each
        // size, so both types get every size.
        const double megapixels = 2.0 * (1 + index / 2 % 6);
        const int width = static_cast<int>(std::lround(std::sqrt(megapixels * 1e6 * 4 / 3)));
        const int height = width * 3 / 4;
        wxImage photo = MakePhotograph(width, height, 2463534242u + index);
        const bool jpeg = index % 2 == 0;
        char name[32];
        std::snprintf(name, sizeof name, "photo-%03d.%s", index, jpeg ? "jpg" : "png");
        if (jpeg)
            photo.SetOption(wxIMAGE_OPTION_QUALITY, 90);
        if (!photo.SaveFile(wxString::FromUTF8(folder + "/" + name), jpeg ? wxBITMAP_TYPE_JPEG : wxBITMAP_TYPE_PNG))
        {
            std::fprintf(stderr, "batch_photos: could not write %s\n", name);
            return 1;
        }
    }
    return 0;
}
