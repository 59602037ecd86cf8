// tavolux-convert --to pixels, pixels-h and pixels-bin: the bytes against
// ffmpeg's raw video writer, the C text compiled and read back by a
// firmware-style decoder within each format's error, header and source
// built together, and what is refused.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/pixelformat.h"
#include "support/converttesting.h"
#include "support/imagetesting.h"
#include "support/pixeltesting.h"

namespace {

using converttesting::Convert;
using converttesting::FilesIn;
using converttesting::MakePicture;
using converttesting::NewFolder;
using converttesting::ReadBytes;
using converttesting::WriteBytes;
using imagetesting::RgbaPixels;

using Files = std::vector<std::string>;
using Arguments = std::vector<std::string>;

const char* const kSummary = "tavolux-convert: 1 converted, 0 skipped, 0 failed.\n";

class ConvertPixels : public ::testing::Test
{
protected:
    void SetUp() override { m_folder = NewFolder(); }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    // ImageMagick's plasma, 8 bits a channel, at odd sides; with arguments
    // to change it (alpha, grey, ...) before it is written.
    void MakeSource(const std::string& name, const Arguments& change = {})
    {
        Arguments arguments = {"-seed", "7", "-size", "45x31", "plasma:fractal"};
        arguments.insert(arguments.end(), change.begin(), change.end());
        arguments.insert(arguments.end(), {"-depth", "8"});
        ASSERT_TRUE(MakePicture(Path(name), arguments)) << name;
    }

    // Runs tavolux-convert and expects it to convert the one file.
    void ConvertOne(const Arguments& arguments)
    {
        const ProgramRun run = Convert(arguments, m_folder);
        ASSERT_TRUE(run.exited && run.status == 0) << run.err;
        ASSERT_EQ(run.err, kSummary);
    }

    ProgramRun Compile(const Arguments& arguments)
    {
        Arguments argv = {"/usr/bin/cc", "-std=c99", "-Wall", "-Wextra", "-Werror"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunProgram(argv, m_folder);
    }

    std::string m_folder;
};

TEST_F(ConvertPixels, BytesAreFfmpegsRawVideoByteForByte)
{
    MakeSource("photo.png");
    MakeSource("alpha.png", {"-alpha", "set", "-channel", "A", "-fx", "(i*3+j*5)/(w*3+h*5)", "+channel"});
    MakeSource("grey.png", {"-colorspace", "gray"});
    MakeSource("bw.png", {"-colorspace", "gray", "-threshold", "50%"});
    // ffmpeg sets monow's padding bits: these rows are whole bytes.
    MakeSource("bw40.png", {"-colorspace", "gray", "-threshold", "50%", "-crop", "40x31+0+0", "+repage"});
    MakeSource("wb40.png", {"-colorspace", "gray", "-threshold", "50%", "-crop", "40x31+0+0", "+repage", "-negate"});
    const struct
    {
        const char* ffmpeg;
        const char* source;
        Arguments options;
        // What ffmpeg reads, when not the same source.
        const char* ffmpegSource = nullptr;
    } kCases[] = {
        {"rgb565le", "photo.png", {}},
        {"rgb565be", "photo.png", {"--byte-order", "big"}},
        {"bgr565le", "photo.png", {"--pixel-format", "bgr565"}},
        {"bgr565be", "photo.png", {"--pixel-format", "bgr565", "--byte-order", "big"}},
        {"rgb24", "photo.png", {"--pixel-format", "rgb888", "--byte-order", "big"}},
        {"bgr24", "photo.png", {"--pixel-format", "rgb888"}},
        {"bgr24", "photo.png", {"--pixel-format", "bgr888", "--byte-order", "big"}},
        {"0rgb", "photo.png", {"--pixel-format", "xrgb8888", "--byte-order", "big"}},
        {"argb", "alpha.png", {"--pixel-format", "argb8888", "--byte-order", "big"}},
        {"bgra", "alpha.png", {"--pixel-format", "argb8888"}},
        {"rgba", "alpha.png", {"--pixel-format", "rgba8888", "--byte-order", "big"}},
        {"abgr", "alpha.png", {"--pixel-format", "rgba8888"}},
        {"bgra", "alpha.png", {"--pixel-format", "bgra8888", "--byte-order", "big"}},
        {"gray", "grey.png", {"--pixel-format", "grey8"}},
        {"monob", "bw.png", {"--pixel-format", "grey1"}},
        // monow's set bits are black: the same bits as grey1 of the
        // negative.
        {"monow", "wb40.png", {"--pixel-format", "grey1"}, "bw40.png"},
    };
    for (const auto& c : kCases)
    {
        std::string trace = std::string(c.ffmpeg) + " of " + c.source;
        for (const std::string& option : c.options)
            trace += " " + option;
        SCOPED_TRACE(trace);
        // Nearest-neighbour scaling keeps swscale from dithering: only the
        // packing is compared.
        const std::string reference = Path(std::string(c.ffmpeg) + ".raw");
        const std::string source = c.ffmpegSource ? c.ffmpegSource : c.source;
        const ProgramRun ffmpeg = RunProgram({"/usr/bin/ffmpeg", "-v", "error", "-y", "-i", Path(source), "-sws_flags",
                                              "neighbor", "-f", "rawvideo", "-pix_fmt", c.ffmpeg, reference});
        ASSERT_TRUE(ffmpeg.exited && ffmpeg.status == 0) << ffmpeg.err;
        const std::string expected = ReadBytes(reference);
        ASSERT_FALSE(expected.empty());

        Arguments arguments = {"--to", "pixels-bin", "--force"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(c.source);
        ConvertOne(arguments);
        const std::string stem = std::string(c.source).substr(0, std::string(c.source).find('.'));
        EXPECT_TRUE(ReadBytes(Path(stem + ".bin")) == expected) << "the raw bytes differ";

        // The C array, compiled and written out by a tiny program.
        arguments[1] = "pixels";
        arguments.insert(arguments.end() - 1, {"--name", "img"});
        ConvertOne(arguments);
        ASSERT_TRUE(WriteBytes(Path("dump.c"), "#include <stdio.h>\n#include \"" + stem +
                                                   ".c\"\nint main(void)\n{\n"
                                                   "    return fwrite(img, 1, IMG_SIZE, stdout) != IMG_SIZE;\n}\n"));
        const ProgramRun compiled = Compile({"-o", "dump", "dump.c"});
        ASSERT_TRUE(compiled.exited && compiled.status == 0) << compiled.err;
        const ProgramRun dumped = RunProgram({Path("dump")});
        EXPECT_TRUE(dumped.exited && dumped.status == 0);
        EXPECT_TRUE(dumped.out == expected) << "the compiled array differs";
    }
}

// The mean difference of a channel (0 red, 1 green, 2 blue, 3 alpha, 4 the
// Rec. 601 grey of red, green and blue) between two pictures, per pixel or
// between the means of blocks of block x block pixels, where dithering
// spreads a colour.
double MeanError(const RgbaPixels& shown, const RgbaPixels& source, int channel, int block)
{
    const auto value = [channel](const RgbaPixels& pixels, int x, int y) {
        const unsigned char* p = pixels.At(x, y);
        return channel < 4 ? double(p[channel]) : 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    };
    double total = 0;
    int blocks = 0;
    for (int top = 0; top + block <= source.height; top += block)
        for (int left = 0; left + block <= source.width; left += block)
        {
            double difference = 0;
            for (int y = top; y < top + block; ++y)
                for (int x = left; x < left + block; ++x)
                    difference += value(shown, x, y) - value(source, x, y);
            total += std::fabs(difference) / (block * block);
            ++blocks;
        }
    return total / blocks;
}

TEST_F(ConvertPixels, TheCTextReadsBackWithinEachFormatsError)
{
    MakeSource("photo.png");
    MakeSource("alpha.png", {"-alpha", "set", "-channel", "A", "-fx", "(i*3+j*5)/(w*3+h*5)", "+channel"});
    RgbaPixels photo, alpha;
    ASSERT_TRUE(imagetesting::MagickDecode(ReadBytes(Path("photo.png")), "photo.png", photo));
    ASSERT_TRUE(imagetesting::MagickDecode(ReadBytes(Path("alpha.png")), "alpha.png", alpha));
    const struct
    {
        Arguments options;
        bool withAlpha;
        // Channels compared: colour (0 to 2), alpha (3), grey (4).
        std::vector<int> channels;
        // 1: per pixel; dithering is compared over blocks of 4x4.
        int block;
        double bound;
    } kCases[] = {
        {{"--pixel-format", "rgb888"}, false, {0, 1, 2}, 1, 0.0},
        {{"--pixel-format", "argb8888", "--byte-order", "big"}, true, {0, 1, 2, 3}, 1, 0.0},
        {{"--pixel-format", "rgb565a8", "--stride-align", "4"}, true, {3}, 1, 0.0},
        {{"--pixel-format", "rgb565a8", "--stride-align", "4"}, true, {0, 1, 2}, 1, 3.0},
        {{"--pixel-format", "rgb565"}, false, {0, 1, 2}, 1, 3.0},
        {{"--pixel-format", "rgb565", "--dither", "floyd-steinberg"}, false, {0, 1, 2}, 4, 0.5},
        {{"--pixel-format", "bgr565", "--dither", "ordered", "--words"}, false, {0, 1, 2}, 4, 0.75},
        {{"--pixel-format", "rgb332"}, false, {0, 1}, 1, 14.0},
        {{"--pixel-format", "rgb332"}, false, {2}, 1, 30.0},
        {{"--pixel-format", "rgb332", "--dither", "floyd-steinberg"}, false, {0, 1, 2}, 4, 3.0},
        {{"--pixel-format", "grey8"}, false, {4}, 1, 0.5},
        {{"--pixel-format", "grey4", "--compress", "rle"}, false, {4}, 1, 6.0},
        {{"--pixel-format", "grey2", "--dither", "floyd-steinberg"}, false, {4}, 4, 4.0},
        {{"--pixel-format", "grey1", "--dither", "floyd-steinberg", "--layout", "vertical-pages"}, false, {4}, 4, 10.0},
        {{"--pixel-format", "grey1", "--dither", "ordered", "--compress", "lz4"}, false, {4}, 4, 10.0},
        {{"--pixel-format", "alpha8"}, true, {3}, 1, 0.0},
        {{"--pixel-format", "alpha4"}, true, {3}, 1, 6.0},
        {{"--pixel-format", "alpha1", "--dither", "floyd-steinberg", "--bit-order", "lsb-first"}, true, {3}, 4, 10.0},
        {{"--pixel-format", "indexed8"}, false, {0, 1, 2}, 1, 6.0},
        {{"--pixel-format", "indexed4", "--dither", "floyd-steinberg", "--palette-format", "rgb565"},
         false,
         {0, 1, 2},
         4,
         8.0},
        // 16 colours for a noisy picture with a gradient of alpha.
        {{"--pixel-format", "indexed4", "--dither", "ordered", "--compress", "lz4"}, true, {0, 1, 2}, 4, 18.0},
        {{"--pixel-format", "indexed4", "--dither", "ordered", "--compress", "lz4"}, true, {3}, 4, 10.0},
        {{"--pixel-format", "indexed2", "--dither", "floyd-steinberg"}, false, {0, 1, 2}, 4, 25.0},
    };
    for (const auto& c : kCases)
    {
        std::string trace;
        for (const std::string& option : c.options)
            trace += option + " ";
        SCOPED_TRACE(trace);
        Arguments arguments = {"--to", "pixels", "--force", "--name", "img"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(c.withAlpha ? "alpha.png" : "photo.png");
        ConvertOne(arguments);
        std::string error;
        const std::string decoder = pixeltesting::BuildDecoder(m_folder, c.withAlpha ? "alpha.c" : "photo.c", error);
        ASSERT_FALSE(decoder.empty()) << error;
        RgbaPixels shown;
        ASSERT_TRUE(pixeltesting::ShownPixels(decoder, shown, error)) << error;
        const RgbaPixels& source = c.withAlpha ? alpha : photo;
        ASSERT_EQ(shown.width, source.width);
        ASSERT_EQ(shown.height, source.height);
        for (int channel : c.channels)
            EXPECT_LE(MeanError(shown, source, channel, c.block), c.bound) << "channel " << channel;
    }
}

TEST_F(ConvertPixels, HeaderAndSourceBuildTogetherWithAnAttribute)
{
    MakeSource("splash screen.png", {"-alpha", "set", "-channel", "A", "-fx", "i/w", "+channel"});
    const Arguments options = {"--pixel-format", "indexed4",
                               "--compress",     "lz4",
                               "--attribute",    "__attribute__((section(\".rodata.images\"), aligned(4)))",
                               "--size",         "32x20"};
    for (const char* to : {"pixels", "pixels-h"})
    {
        Arguments arguments = {"--to", to};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back("splash screen.png");
        ConvertOne(arguments);
    }
    EXPECT_EQ(FilesIn(m_folder), (Files{"splash screen.c", "splash screen.h", "splash screen.png"}));
    // A program of two files: one that includes the header and uses the
    // array, and the array's source.
    ASSERT_TRUE(WriteBytes(Path("main.c"),
                           "#include <stdio.h>\n#include \"splash screen.h\"\n"
                           "int main(void)\n{\n"
                           "    printf(\"%d %d %s %d %d %d %d\\n\", SPLASH_SCREEN_WIDTH, SPLASH_SCREEN_HEIGHT,\n"
                           "           SPLASH_SCREEN_COMPRESSION, SPLASH_SCREEN_DECOMPRESSED_SIZE,\n"
                           "           sizeof splash_screen == SPLASH_SCREEN_SIZE,\n"
                           "           sizeof splash_screen_palette == SPLASH_SCREEN_PALETTE_ENTRIES * 4,\n"
                           "           (int)((uintptr_t)splash_screen % 4));\n"
                           "    return 0;\n"
                           "}\n"));
    const ProgramRun built = Compile({"-o", "splash", "main.c", "splash screen.c", "-I."});
    ASSERT_TRUE(built.exited && built.status == 0) << built.err;
    const ProgramRun run = RunProgram({Path("splash")});
    EXPECT_EQ(run.out, "32 20 lz4 320 1 1 0\n");
    // The arrays lie in the section the attribute asks for (which the
    // linker then merges into .rodata).
    const ProgramRun object = Compile({"-c", "-o", "splash.o", "splash screen.c"});
    ASSERT_TRUE(object.exited && object.status == 0) << object.err;
    const ProgramRun sections = RunProgram({"/usr/bin/objdump", "-t", Path("splash.o")});
    for (const std::string array : {"splash_screen", "splash_screen_palette"})
    {
        bool placed = false;
        std::istringstream lines(sections.out);
        for (std::string line; std::getline(lines, line);)
            placed = placed || (line.find(" .rodata.images\t") != std::string::npos && line.size() > array.size() &&
                                line.compare(line.size() - array.size() - 1, std::string::npos, " " + array) == 0);
        EXPECT_TRUE(placed) << array << " in\n" << sections.out;
    }
    // The header serves C++ as well.
    const ProgramRun cxx = RunProgram(
        {"/usr/bin/c++", "-std=c++17", "-Wall", "-Wextra", "-Werror", "-fsyntax-only", "-x", "c++", "splash screen.h"},
        m_folder);
    EXPECT_TRUE(cxx.exited && cxx.status == 0) << cxx.err;
}

TEST_F(ConvertPixels, BadRequestsAreUsageErrorsAndNothingIsWritten)
{
    MakeSource("a.png");
    MakeSource("b.png");
    const struct
    {
        Arguments arguments;
        const char* message;
    } kCases[] = {
        {{"--pixel-format", "rgb555"},
         "--pixel-format: 'rgb555' is not rgb565, bgr565, rgb888, bgr888, argb8888, rgba8888, bgra8888, xrgb8888, "
         "rgb565a8, rgb332, grey8, grey4, grey2, grey1, alpha8, alpha4, alpha1, indexed8, indexed4, indexed2 or "
         "indexed1"},
        {{"--compress", "zip"}, "--compress: 'zip' is not none, rle or lz4"},
        {{"--stride-align", "3"}, "--stride-align: '3' is not a power of two from 1 to 256"},
        {{"--threshold", "300", "--pixel-format", "grey1"}, "--threshold: '300' is not a whole number from 1 to 255"},
        {{"--background", "white"}, "--background: 'white' is not a colour of six hexadecimal digits, RRGGBB"},
        {{"--name", ""}, "--name: the name is empty"},
        {{"--attribute", "PROGMEM\n#define x"}, "--attribute: 'PROGMEM\n#define x' is not text on one line"},
        {{"--layout", "vertical-pages"}, "vertical pages are for 1-bit formats (grey1, alpha1, indexed1), not rgb565"},
        {{"--words", "--compress", "lz4"}, "uint16_t or uint32_t elements cannot hold compressed data, which is bytes"},
        {{"--words", "--pixel-format", "rgb888"},
         "uint16_t or uint32_t elements need pixels of 16 or 32 bits, not rgb888"},
        {{"--pixel-format", "alpha4", "--alpha", "flatten"},
         "flattening leaves nothing of alpha4, which holds alpha alone"},
        {{"--pixel-format", "grey1", "--dither", "ordered", "--threshold", "100"},
         "--threshold is for pixels that are not dithered: leave out --dither"},
        {{"--pixel-format", "grey4", "--threshold", "100"}, "--threshold is for grey1 and alpha1, not grey4"},
        {{"--pixel-format", "rgb888", "--dither", "floyd-steinberg"},
         "--dither: rgb888 keeps 8 bits a channel, there is nothing to dither"},
        {{"--alpha", "keep"}, "--alpha keep: rgb565 holds no alpha"},
        {{"--pixel-format", "indexed4", "--palette-format", "rgb565", "--alpha", "keep"},
         "--alpha keep: the palette format rgb565 holds no alpha"},
        {{"--pixel-format", "argb8888", "--background", "ffffff"},
         "--background is what transparency is flattened onto, but argb8888 keeps it: give --alpha flatten too"},
        {{"--pixel-format", "alpha1", "--background", "ffffff"},
         "--background: alpha1 holds alpha alone, nothing is flattened"},
        {{"--palette-format", "rgb565"}, "--palette-format is for indexed formats, not rgb565"},
        {{"--bit-order", "lsb-first"}, "--bit-order is for formats of fewer than 8 bits a pixel, not rgb565"},
        {{"--pixel-format", "grey8", "--byte-order", "big"},
         "--byte-order: the pixels of grey8 are no words of several bytes"},
        {{"--name", "logo", "b.png"}, "--name is one array's name: give one FILE, not several or a folder"},
    };
    for (const auto& c : kCases)
    {
        std::string trace;
        for (const std::string& argument : c.arguments)
            trace += argument + " ";
        SCOPED_TRACE(trace);
        Arguments arguments = {"--to", "pixels"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.push_back("a.png");
        const ProgramRun run = Convert(arguments, m_folder);
        EXPECT_TRUE(run.exited && run.status == 2);
        EXPECT_EQ(run.err.substr(0, run.err.find("\nUsage: ")), "tavolux-convert: " + std::string(c.message));
        EXPECT_EQ(FilesIn(m_folder), (Files{"a.png", "b.png"}));
    }
    // The options of pixel arrays with another output type, and a folder
    // for --name.
    const ProgramRun png = Convert({"--to", "png", "--pixel-format", "grey1", "a.png"}, m_folder);
    EXPECT_TRUE(png.exited && png.status == 2);
    EXPECT_EQ(png.err.substr(0, png.err.find('\n')),
              "tavolux-convert: --pixel-format is for pixel arrays: give --to pixels, pixels-h or pixels-bin");
    const ProgramRun folder = Convert({"--to", "pixels", "--name", "logo", "."}, m_folder);
    EXPECT_TRUE(folder.exited && folder.status == 2);
    EXPECT_EQ(folder.err.substr(0, folder.err.find('\n')),
              "tavolux-convert: --name is one array's name: give one FILE, not several or a folder");
    EXPECT_EQ(FilesIn(m_folder), (Files{"a.png", "b.png"}));
}

TEST_F(ConvertPixels, WhatCannotBeConvertedFailsThatFileAndKeepsItsOldOutput)
{
    MakeSource("a.png");
    const std::string png = ReadBytes(Path("a.png"));
    ASSERT_TRUE(WriteBytes(Path("cut.png"), png.substr(0, png.size() / 2)));
    ASSERT_TRUE(WriteBytes(Path("cut.c"), "the old array"));
    ASSERT_TRUE(WriteBytes(Path("a.c"), "the old array"));

    const ProgramRun damaged = Convert({"--to", "pixels", "--force", "cut.png"}, m_folder);
    EXPECT_TRUE(damaged.exited && damaged.status == 1);
    EXPECT_EQ(damaged.err, "tavolux-convert: cut.png: Sorry, could not load this image file.\n"
                           "tavolux-convert: 0 converted, 0 skipped, 1 failed.\n");
    EXPECT_EQ(ReadBytes(Path("cut.c")), "the old array");

    // One pixel wide, each row padded to 16 bytes: 2^31 bytes, refused
    // before the picture is even scaled.
    const ProgramRun large =
        Convert({"--to", "pixels", "--force", "--size", "1x134217728", "--stride-align", "16", "a.png"}, m_folder);
    EXPECT_TRUE(large.exited && large.status == 1);
    EXPECT_EQ(large.err, "tavolux-convert: a.png: Sorry, at the new size 1x134217728 the pixel array would take "
                         "2147483648 bytes, more than 2147483647.\n"
                         "tavolux-convert: 0 converted, 0 skipped, 1 failed.\n");
    EXPECT_EQ(ReadBytes(Path("a.c")), "the old array");
    EXPECT_EQ(FilesIn(m_folder), (Files{"a.c", "a.png", "cut.c", "cut.png"}));
}

TEST_F(ConvertPixels, NamesAreCIdentifiersAndAWrongOneIsFixedAndSaid)
{
    MakeSource("8-ball.png");
    ConvertOne({"--to", "pixels", "--size", "4x2", "8-ball.png"});
    EXPECT_NE(ReadBytes(Path("8-ball.c")).find("const uint8_t image_8_ball[IMAGE_8_BALL_SIZE] = {"), std::string::npos);

    const ProgramRun run =
        Convert({"--to", "pixels", "--force", "--size", "4x2", "--name", "my logo", "8-ball.png"}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 0);
    EXPECT_EQ(run.err, "tavolux-convert: --name: 'my logo' is no C identifier; the array is named my_logo\n" +
                           std::string(kSummary));
    const std::string text = ReadBytes(Path("8-ball.c"));
    EXPECT_NE(text.find("#define MY_LOGO_WIDTH 4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("const uint8_t my_logo[MY_LOGO_SIZE] = {"), std::string::npos) << text;
    const ProgramRun compiled = Compile({"-c", "-o", "ball.o", "8-ball.c"});
    EXPECT_TRUE(compiled.exited && compiled.status == 0) << compiled.err;
}

TEST_F(ConvertPixels, ABatchGivesTheSameArraysWhateverTheJobs)
{
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        MakeSource(name);
    for (const char* jobs : {"1", "4"})
    {
        const ProgramRun run = Convert({"--to", "pixels", "--pixel-format", "indexed4", "--dither", "floyd-steinberg",
                                        "--jobs", jobs, "--output", std::string("jobs") + jobs, "."},
                                       m_folder);
        EXPECT_TRUE(run.exited && run.status == 0) << run.err;
    }
    for (const char* name : {"a.c", "b.c", "c.c", "d.c"})
    {
        EXPECT_FALSE(ReadBytes(Path(std::string("jobs1/") + name)).empty());
        EXPECT_EQ(ReadBytes(Path(std::string("jobs1/") + name)), ReadBytes(Path(std::string("jobs4/") + name)));
    }
}

TEST_F(ConvertPixels, TheHelpNamesEveryValue)
{
    const ProgramRun run = Convert({"--help"}, m_folder);
    ASSERT_TRUE(run.exited && run.status == 0);
    // The help's lines broken where a value may stand.
    std::string help = run.out;
    for (char& c : help)
        if (c == '\n' || c == ',' || c == '(' || c == ')' || c == ':')
            c = ' ';
    for (const char* key :
         {"pixel-format", "byte-order", "bit-order", "layout", "stride-align", "dither", "threshold", "alpha",
          "background", "palette-format", "compress", "name", "attribute", "words", "per-line"})
    {
        EXPECT_NE(help.find(std::string(" --") + key + " "), std::string::npos) << key;
        if (std::string(key) == "words")
            continue;
        for (const std::string& value : tvPixelFormatSpecValues(key))
            EXPECT_NE(help.find(" " + value + " "), std::string::npos) << key << " " << value;
    }
}

TEST(PixelsReadme, TheRleDecoderItPrintsIsTheOneTested)
{
    const std::string readme = ReadBytes(TAVOLUX_README);
    const std::string start = "```c\nsize_t rle_decode(";
    const std::size_t at = readme.find(start);
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = readme.find("```", at + 4);
    ASSERT_NE(end, std::string::npos);
    const std::string decoder = readme.substr(at + 5, end - at - 5);
    EXPECT_NE(ReadBytes(TAVOLUX_PIXEL_DECODER).find("static " + decoder), std::string::npos) << decoder;
    // Its body fits in ten lines.
    const std::string body = decoder.substr(decoder.find("{\n") + 2, decoder.rfind("}") - decoder.find("{\n") - 2);
    EXPECT_LE(std::count(body.begin(), body.end(), '\n'), 10) << body;
}

} // namespace
