// The whole reading path on arbitrary files: type detection, the header
// size, the whole picture and the reduced one. Beyond the sanitizers: a
// picture is as large as its header said, the reduced one as large as the
// box fits, neither over the pixel limit, and a refused read leaves the
// caller's image alone.
//
// The first byte chooses the file's name (the type an extension names is
// only a fallback), the rest is its content. SVG and JPEG XL, which are
// decoded in the helper program, fail at once here: the helper path points
// nowhere, since a child process per input would make the run crawl.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <wx/ffile.h>

#include "engine/decodehelper.h"
#include "engine/imagereader.h"
#include "engine/imagetype.h"
#include "engine/readersupport.h"
#include "fuzzsupport.h"

namespace {

const char* const kNames[] = {"file.jpg", "file.png", "file.gif", "file.tif", "file.webp", "file.heic",
                              "file.bmp", "file.pcx", "file.pnm", "file.xpm", "file",      "file.txt"};

std::string g_dir;

[[noreturn]] void Failure(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool WriteFile(const wxString& path, const std::uint8_t* data, std::size_t size)
{
    wxFFile file(path, wxS("wb"));
    return file.IsOpened() && file.Write(data, size) == size && file.Close();
}

bool WithinLimit(const wxSize& size)
{
    return std::uint64_t(size.x) * std::uint64_t(size.y) <= tvMAX_IMAGE_PIXELS;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzFailOnAssert();
    char pattern[] = "/tmp/image-reading-fuzzer-XXXXXX";
    if (!mkdtemp(pattern))
        Failure("no temporary folder");
    g_dir = pattern;
    tvSetDecodeHelperPath(wxString::FromUTF8(g_dir + "/no-helper"));
    if (!tvStartImageReaders())
        Failure("the readers did not start");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const wxString path = wxString::FromUTF8(g_dir + "/" + kNames[data[0] % std::size(kNames)]);
    if (!WriteFile(path, data + 1, size - 1))
        Failure("the input could not be written");

    tvDetectImageType(path);
    wxSize declared;
    const bool sized = tvReadImageSize(path, declared);
    if (sized && (declared.x < 1 || declared.y < 1 || !WithinLimit(declared)))
        Failure("a header size out of bounds");

    wxImage image;
    if (tvReadImage(path, image))
    {
        if (!sized)
            Failure("decoded what the header reader refused");
        if (image.GetSize() != declared)
            Failure("the decoded size differs from the header's");
    }
    else if (image.IsOk())
        Failure("a refused read changed the image");

    const wxSize box(64, 48);
    wxImage reduced;
    wxSize upright;
    if (tvReadImageReduced(path, box, reduced, upright))
    {
        if (!sized || upright != declared)
            Failure("the reduced read's full size differs from the header's");
        if (reduced.GetSize() != tvFitInBox(upright, box))
            Failure("the reduced picture does not fit the box as it should");
    }
    else if (reduced.IsOk())
        Failure("a refused reduced read changed the image");

    wxRemoveFile(path);
    return 0;
}
