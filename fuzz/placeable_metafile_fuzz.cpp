// wxMetaFileUtils::CopyPlaceableToMetafile on arbitrary files: a file with a
// complete placeable header is accepted with the header's values and the
// rest copied byte for byte; anything else is refused with nothing written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "fuzzsupport.h"
#include "uiutils/metafileutils.h"

namespace {

std::string g_dir;
std::string g_input;
std::string g_output;

void RemoveFiles()
{
    std::remove(g_output.c_str());
    std::remove(g_input.c_str());
    rmdir(g_dir.c_str());
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool ReadAll(const std::string& path, std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    std::fclose(file);
    return true;
}

int Signed16(const uint8_t* p)
{
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzFailOnAssert();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/placeable-fuzz-XXXXXX";
    if (!mkdtemp(&pattern[0]))
        Fail("no temporary folder");
    g_dir = pattern;
    g_input = g_dir + "/input.wmf";
    g_output = g_input + ".mf";
    std::atexit(RemoveFiles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::remove(g_output.c_str());
    FILE* file = std::fopen(g_input.c_str(), "wb");
    if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        Fail("cannot write the input file");

    const bool placeable = size >= 22 && data[0] == 0xD7 && data[1] == 0xCD && data[2] == 0xC6 && data[3] == 0x9A;

    wxRect rect(-1, -1, -1, -1);
    int unitsPerInch = -1;
    wxString outFile;
    const bool copied =
        wxMetaFileUtils::CopyPlaceableToMetafile(wxString::FromUTF8(g_input), rect, unitsPerInch, outFile);
    std::string output;
    const bool written = ReadAll(g_output, output);
    if (copied != placeable)
        Fail("accepted a file without a placeable header, or refused one with it");
    if (!copied)
    {
        if (written || !outFile.empty() || rect != wxRect(-1, -1, -1, -1) || unitsPerInch != -1)
            Fail("a refused file left something behind");
        return 0;
    }

    const int left = Signed16(data + 6), top = Signed16(data + 8);
    const int right = Signed16(data + 10), bottom = Signed16(data + 12);
    if (rect.x != (left < right ? left : right) || rect.y != (top < bottom ? top : bottom) ||
        rect.width != std::abs(right - left) || rect.height != std::abs(bottom - top) || rect.width < 0 ||
        rect.height < 0)
        Fail("the rectangle differs from the header's");
    if (unitsPerInch != (data[14] | (data[15] << 8)))
        Fail("the units per inch differ from the header's");
    if (outFile != wxString::FromUTF8(g_output) || !written)
        Fail("no output file");
    if (output.size() != size - 22 || std::memcmp(output.data(), data + 22, output.size()) != 0)
        Fail("the output is not the input after its header");
    return 0;
}
