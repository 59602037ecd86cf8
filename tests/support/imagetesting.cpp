#include "support/imagetesting.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace imagetesting {

namespace {

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The standard output of a shell command, and whether it exited with 0.
bool RunCommand(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return false;
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    return pclose(pipe) == 0;
}

void RemoveScratchDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(ScratchDir(), ignored);
}

std::string Hex(const unsigned char* rgba)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02x%02x%02x/%02x", rgba[0], rgba[1], rgba[2], rgba[3]);
    return text;
}

} // namespace

const std::string& ScratchDir()
{
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/engine-tests-XXXXXX";
        if (!mkdtemp(&pattern[0]))
            return std::string();
        std::atexit(RemoveScratchDir);
        return pattern;
    }();
    return dir;
}

std::string WriteScratchFile(const std::string& name, const std::string& bytes)
{
    const std::string path = ScratchDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string MagickMake(const std::string& arguments, const std::string& output)
{
    const std::size_t colon = output.find(':');
    const std::string prefix = colon == std::string::npos ? std::string() : output.substr(0, colon + 1);
    const std::string name = colon == std::string::npos ? output : output.substr(colon + 1);
    const std::string path = ScratchDir() + "/" + name;
    std::string ignored;
    if (!RunCommand("/usr/bin/convert " + arguments + " " + Quoted(prefix + path), ignored))
        return std::string();
    return ReadFileBytes(path);
}

void RgbaPixels::Resize(int w, int h)
{
    width = w;
    height = h;
    rgba.assign(std::size_t(w) * h * 4, 0);
}

void RgbaPixels::Set(int x, int y, std::uint32_t rgb, unsigned char alpha)
{
    unsigned char* pixel = At(x, y);
    pixel[0] = static_cast<unsigned char>(rgb >> 16);
    pixel[1] = static_cast<unsigned char>(rgb >> 8);
    pixel[2] = static_cast<unsigned char>(rgb);
    pixel[3] = alpha;
}

bool MagickDecode(const std::string& bytes, const std::string& name, RgbaPixels& pixels)
{
    const std::size_t colon = name.find(':');
    const std::string prefix = colon == std::string::npos ? std::string() : name.substr(0, colon + 1);
    const std::string path = WriteScratchFile(colon == std::string::npos ? name : name.substr(colon + 1), bytes);
    const std::string source = Quoted(prefix + path + "[0]");
    std::string size, rgba;
    if (!RunCommand("/usr/bin/identify -format '%w %h' " + source, size) ||
        !RunCommand("/usr/bin/convert " + source + " -depth 8 rgba:-", rgba))
        return false;
    int width = 0, height = 0;
    if (std::sscanf(size.c_str(), "%d %d", &width, &height) != 2)
        return false;
    pixels.Resize(width, height);
    if (rgba.size() != pixels.rgba.size())
        return false;
    pixels.rgba.assign(rgba.begin(), rgba.end());
    return true;
}

RgbaPixels PixelsOf(const wxImage& image)
{
    RgbaPixels pixels;
    if (!image.IsOk())
        return pixels;
    pixels.Resize(image.GetWidth(), image.GetHeight());
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    for (std::size_t i = 0; i < pixels.rgba.size() / 4; ++i, rgb += 3)
    {
        unsigned char* out = &pixels.rgba[i * 4];
        out[0] = rgb[0];
        out[1] = rgb[1];
        out[2] = rgb[2];
        if (alpha)
            out[3] = alpha[i];
        else if (image.HasMask() && rgb[0] == image.GetMaskRed() && rgb[1] == image.GetMaskGreen() &&
                 rgb[2] == image.GetMaskBlue())
            out[3] = 0;
        else
            out[3] = 255;
    }
    return pixels;
}

::testing::AssertionResult SamePixels(const RgbaPixels& actual, const RgbaPixels& expected, int tolerance)
{
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", expected "
                                             << expected.width << "x" << expected.height;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
        {
            const unsigned char* a = actual.At(x, y);
            const unsigned char* e = expected.At(x, y);
            if (a[3] == 0 && e[3] == 0)
                continue;
            for (int c = 0; c < 4; ++c)
                if (std::abs(a[c] - e[c]) > tolerance)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is " << Hex(a) << ", expected " << Hex(e);
        }
    return ::testing::AssertionSuccess();
}

long PeakVirtualMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmPeak:", 0) == 0)
            return std::atol(line.c_str() + 7) / 1024;
    return -1;
}

} // namespace imagetesting
