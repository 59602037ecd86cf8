#include "support/pixeltesting.h"

#include "support/programrun.h"

namespace pixeltesting {

std::string BuildDecoder(const std::string& folder, const std::string& source, std::string& error)
{
    const std::string program = folder + "/decode";
    const ProgramRun compiled =
        RunProgram({"/usr/bin/cc", "-std=c99", "-Wall", "-Wextra", "-Werror", "-I" + folder,
                    "-DARRAY_SOURCE=\"" + source + "\"", "-o", program, TAVOLUX_PIXEL_DECODER, "-llz4"},
                   folder);
    if (!compiled.exited || compiled.status != 0)
    {
        error = compiled.err;
        return std::string();
    }
    return program;
}

bool ShownPixels(const std::string& decoder, imagetesting::RgbaPixels& pixels, std::string& error)
{
    const ProgramRun run = RunProgram({decoder});
    if (!run.exited || run.status != 0)
    {
        error = "the decoder failed with status " + std::to_string(run.status) + ": " + run.err;
        return false;
    }
    const std::string end = "ENDHDR\n";
    const std::size_t header = run.out.find(end);
    int width = 0, height = 0;
    if (header == std::string::npos || std::sscanf(run.out.c_str(), "P7\nWIDTH %d\nHEIGHT %d", &width, &height) != 2)
    {
        error = "the decoder wrote no PAM picture";
        return false;
    }
    pixels.Resize(width, height);
    const std::string body = run.out.substr(header + end.size());
    if (body.size() != pixels.rgba.size())
    {
        error = "the decoder wrote " + std::to_string(body.size()) + " bytes of pixels";
        return false;
    }
    std::copy(body.begin(), body.end(), pixels.rgba.begin());
    return true;
}

bool DecompressedData(const std::string& decoder, std::string& bytes, std::string& error)
{
    const ProgramRun run = RunProgram({decoder, "raw"});
    if (!run.exited || run.status != 0)
    {
        error = "the decoder failed with status " + std::to_string(run.status) + ": " + run.err;
        return false;
    }
    bytes = run.out;
    return true;
}

} // namespace pixeltesting
