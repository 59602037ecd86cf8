#include "options.h"

#include <cctype>
#include <cstdint>
#include <iterator>
#include <vector>

#include <getopt.h>

#include "engine/conversionmemory.h"
#include "engine/imagereader.h"
#include "pixeloptions.h"
#include "sizing.h"

namespace tavolux::cli {

const char* const kUsage =
    "Usage: tavolux-convert --to xpm|png|bmp|jpeg|tiff|inc|pixels|pixels-h|pixels-bin [OPTION]... FILE|FOLDER...\n";

const char* const kHelp = "Converts pictures to XPM, PNG, BMP, JPEG or TIFF, or any file to a C array\n"
                          "(inc), or pictures to the pixels of a display (pixels), as Tavolux does,\n"
                          "without a window.\n"
                          "\n"
                          "  -t, --to TYPE      the output type: xpm, png, bmp, jpeg (jpg), tiff (tif) or\n"
                          "                     inc, a C source file with the file's bytes as an array,\n"
                          "                     or pixels, pixels-h or pixels-bin (see below)\n"
                          "      --size WxH     exactly W by H pixels; the aspect ratio is not kept\n"
                          "      --width W      W pixels wide, the height following the aspect ratio\n"
                          "      --height H     H pixels high, the width following the aspect ratio\n"
                          "      --fit WxH      the largest size inside W by H, the aspect ratio kept\n"
                          "                     (smaller pictures are enlarged)\n"
                          "                     Without a size option the picture keeps its size; inc\n"
                          "                     takes none.\n"
                          "  -o, --output DIR   write into DIR (made if missing) instead of beside each\n"
                          "                     source; with --recursive, DIR gets the same subfolders\n"
                          "  -r, --recursive    convert the pictures in the subfolders of FOLDER too\n"
                          "  -j, --jobs N       convert N files at a time (default: one per processor)\n"
                          "      --memory M     let the files converted at once take M bytes of memory\n"
                          "                     together (K, M or G after the number), or N% of the\n"
                          "                     memory available (default: 50%); one file larger\n"
                          "                     than that is converted alone\n"
                          "  -f, --force        replace existing outputs (default: skip them)\n"
                          "  -n, --dry-run      say what would be converted, and write nothing\n"
                          "  -h, --help         show this help and stop\n"
                          "      --version      show the version and stop\n"
                          "      --             end of options: every later argument is a file or folder\n"
                          "\n"
                          "A FOLDER stands for the pictures in it, told by their content (or, when it\n"
                          "says nothing, by a name ending in jpg, png, gif, bmp, pcx, pnm, xpm, tif,\n"
                          "webp, svg, ...), not hidden ones. Each output is named after its source with\n"
                          "the type's extension (photo.png gives photo.xpm). A file is never converted\n"
                          "to its own type, and two sources that would give the same output are both\n"
                          "left out.\n"
                          "\n"
                          "Exit status: 0 when every file was converted or skipped, 1 when some failed\n"
                          "or nothing could be written, 2 for a usage error, 130 when interrupted (143\n"
                          "for SIGTERM).\n";

namespace {

enum LongOnly
{
    kSize = 256,
    kWidth,
    kHeight,
    kFit,
    kMemory,
    kVersion
};

const option kOptions[] = {
    {"to", required_argument, nullptr, 't'},         {"size", required_argument, nullptr, kSize},
    {"width", required_argument, nullptr, kWidth},   {"height", required_argument, nullptr, kHeight},
    {"fit", required_argument, nullptr, kFit},       {"output", required_argument, nullptr, 'o'},
    {"recursive", no_argument, nullptr, 'r'},        {"jobs", required_argument, nullptr, 'j'},
    {"memory", required_argument, nullptr, kMemory}, {"force", no_argument, nullptr, 'f'},
    {"dry-run", no_argument, nullptr, 'n'},          {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},     {nullptr, 0, nullptr, 0},
};

constexpr int kMaxJobs = 1024;

bool ParseType(std::string name, wxString& typeName)
{
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const struct
    {
        const char* name;
        const char* typeName;
    } kTypes[] = {{"xpm", "XPM"},
                  {"png", "PNG"},
                  {"bmp", "BMP"},
                  {"jpeg", "JPEG"},
                  {"jpg", "JPEG"},
                  {"tiff", "TIFF"},
                  {"tif", "TIFF"},
                  {"inc", "INC"},
                  {"pixels", "PIXELS"},
                  {"pixels-h", "PIXELS_H"},
                  {"pixels-bin", "PIXELS_BIN"}};
    for (const auto& type : kTypes)
        if (name == type.name)
        {
            typeName = type.typeName;
            return true;
        }
    return false;
}

// "512M", "2G", "1048576" (bytes) or "30%" of the memory available now.
bool ParseMemory(const std::string& text, std::uint64_t& bytes)
{
    if (text.empty())
        return false;
    const char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    const bool share = unit == '%';
    const std::string digits =
        std::string("KMG%").find(unit) != std::string::npos ? text.substr(0, text.size() - 1) : text;
    long number = 0;
    if (!ParseCount(digits, share ? 100 : 1L << 40, number))
        return false;
    if (share)
    {
        bytes = tvDefaultMemoryBudget(number / 100.0);
        return true;
    }
    const int shift = unit == 'K' ? 10 : unit == 'M' ? 20 : unit == 'G' ? 30 : 0;
    if (shift > 0 && static_cast<std::uint64_t>(number) > (std::uint64_t(1) << (62 - shift)))
        return false;
    bytes = static_cast<std::uint64_t>(number) << shift;
    return true;
}

// One side for --width or --height.
bool ParseSide(const std::string& option, const std::string& text, int& side, std::string& error)
{
    long value = 0;
    if (!ParseCount(text, static_cast<long>(tvMAX_IMAGE_PIXELS), value))
    {
        const bool number = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        error = option + ": '" + text + "' is " +
                (number && text.size() < 12 && std::stoll(text) > 0
                     ? "more than " + std::to_string(tvMAX_IMAGE_PIXELS) + " pixels"
                     : "not a whole number of at least 1");
        return false;
    }
    side = static_cast<int>(value);
    return true;
}

bool SetSize(tvSizeRequest::Kind kind, const std::string& option, const std::string& text, Options& options,
             std::string& error)
{
    if (options.size.kind != tvSizeRequest::Kind::Original && options.size.kind != kind)
    {
        error = "only one of --size, --width, --height and --fit may be given";
        return false;
    }
    options.size.kind = kind;
    switch (kind)
    {
    case tvSizeRequest::Kind::Width: return ParseSide(option, text, options.size.value.x, error);
    case tvSizeRequest::Kind::Height: return ParseSide(option, text, options.size.value.y, error);
    default:
    {
        std::string message;
        if (ParseBox(text, options.size.value, message))
            return true;
        error = option + ": " + message;
        return false;
    }
    }
}

} // namespace

CommandLine ParseCommandLine(int argc, char** argv, int defaultJobs, Options& options, std::string& error)
{
    options = Options();
    options.jobs = defaultJobs;
    bool typeGiven = false;
    PixelOptions pixels;
    std::vector<option> table(std::begin(kOptions), std::end(kOptions) - 1);
    PixelOptions::AddTo(table);
    table.push_back({nullptr, 0, nullptr, 0});
    // Our own messages instead of getopt's; parsing starts afresh.
    opterr = 0;
    optind = 0;
    for (;;)
    {
        const int option = getopt_long(argc, argv, ":t:o:rj:fnh", table.data(), nullptr);
        if (option == -1)
            break;
        const std::string value = optarg ? optarg : "";
        if (PixelOptions::Handles(option))
        {
            if (!pixels.Take(option, value, error))
                return CommandLine::UsageError;
            continue;
        }
        switch (option)
        {
        case 't':
            if (!ParseType(value, options.typeName))
            {
                error = "--to: '" + value +
                        "' is no output type: use xpm, png, bmp, jpeg, tiff, inc, pixels, pixels-h or pixels-bin";
                return CommandLine::UsageError;
            }
            typeGiven = true;
            break;
        case kSize:
            if (!SetSize(tvSizeRequest::Kind::Exact, "--size", value, options, error))
                return CommandLine::UsageError;
            break;
        case kWidth:
            if (!SetSize(tvSizeRequest::Kind::Width, "--width", value, options, error))
                return CommandLine::UsageError;
            break;
        case kHeight:
            if (!SetSize(tvSizeRequest::Kind::Height, "--height", value, options, error))
                return CommandLine::UsageError;
            break;
        case kFit:
            if (!SetSize(tvSizeRequest::Kind::Fit, "--fit", value, options, error))
                return CommandLine::UsageError;
            break;
        case 'o':
            if (value.empty())
            {
                error = "--output: the folder name is empty";
                return CommandLine::UsageError;
            }
            options.outputFolder = wxString(value.c_str(), *wxConvFileName);
            break;
        case 'r': options.recursive = true; break;
        case 'j':
        {
            long jobs = 0;
            if (!ParseCount(value, kMaxJobs, jobs))
            {
                error = "--jobs: '" + value + "' is not a whole number from 1 to " + std::to_string(kMaxJobs);
                return CommandLine::UsageError;
            }
            options.jobs = static_cast<int>(jobs);
            break;
        }
        case kMemory:
            if (!ParseMemory(value, options.memory))
            {
                error = "--memory: '" + value + "' is not an amount of memory: write, say, 512M, 2G or 30%";
                return CommandLine::UsageError;
            }
            break;
        case 'f': options.force = true; break;
        case 'n': options.dryRun = true; break;
        case 'h': return CommandLine::ShowHelp;
        case kVersion: return CommandLine::ShowVersion;
        case ':': error = std::string(argv[optind - 1]) + " needs a value"; return CommandLine::UsageError;
        default:
            // optopt names an unknown short option; a long one is the
            // argument just read.
            error = "unknown option " +
                    (optopt ? std::string("-") + static_cast<char>(optopt) : std::string(argv[optind - 1]));
            return CommandLine::UsageError;
        }
    }
    // getopt has moved the files and folders behind the options.
    for (int index = optind; index < argc; ++index)
        options.inputs.emplace_back(argv[index], *wxConvFileName);

    if (!typeGiven)
        error = "the output type is missing: give --to xpm, png, bmp, jpeg, tiff, inc, pixels, pixels-h or pixels-bin";
    else if (options.typeName == "INC" && options.size.kind != tvSizeRequest::Kind::Original)
        error = "--to inc writes the file's bytes as they are: it takes no size option";
    else if (options.inputs.empty())
        error = "no file or folder to convert";
    if (error.empty())
        pixels.Finish(options, error);
    return error.empty() ? CommandLine::Convert : CommandLine::UsageError;
}

} // namespace tavolux::cli
