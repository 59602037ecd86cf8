#ifndef TAVOLUX_CONVERT_OPTIONS_H
#define TAVOLUX_CONVERT_OPTIONS_H

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "engine/conversionmemory.h"
#include "engine/pixelformat.h"
#include "engine/targetsize.h"

namespace tavolux::cli {

// What the command line asks for.
struct Options
{
    // The engine's name of the output type: "XPM", "PNG", "BMP", "JPEG",
    // "TIFF", "INC", or a pixel array's "PIXELS", "PIXELS_H", "PIXELS_BIN".
    wxString typeName;
    // The pixel array's format and C text (pixeloptions.h).
    tvPixelFormatSpec pixels;
    tvSizeRequest size;
    // Empty: beside each source.
    wxString outputFolder;
    bool recursive = false;
    int jobs = 1;
    // What the files converted at once may take together, in bytes.
    std::uint64_t memory = tvDefaultMemoryBudget();
    bool force = false;
    bool dryRun = false;
    // Files and folders, as given.
    std::vector<wxString> inputs;
};

enum class CommandLine
{
    Convert,
    ShowHelp,
    ShowVersion,
    // error says what is wrong.
    UsageError
};

// Reads argv (names in the file-name encoding); defaultJobs when --jobs is
// not given.
CommandLine ParseCommandLine(int argc, char** argv, int defaultJobs, Options& options, std::string& error);

// The one-line synopsis, and the whole help text.
extern const char* const kUsage;
extern const char* const kHelp;

} // namespace tavolux::cli

#endif
