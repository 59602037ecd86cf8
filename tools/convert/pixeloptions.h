#ifndef TAVOLUX_CONVERT_PIXELOPTIONS_H
#define TAVOLUX_CONVERT_PIXELOPTIONS_H

#include <set>
#include <string>
#include <vector>

#include <getopt.h>

#include <wx/string.h>

#include "engine/pixelformat.h"

namespace tavolux::cli {

struct Options;

// The options of pixel arrays (--to pixels, pixels-h, pixels-bin): each is
// a setting of the engine's tvPixelFormatSpec, named as in the settings
// file (--pixel-format rgb565 sets pixel-format=rgb565).
class PixelOptions
{
public:
    // Appends the long options to a getopt table (before its terminator).
    static void AddTo(std::vector<option>& table);
    // Whether getopt's code is one of them.
    static bool Handles(int code);

    // Takes one option; false, with error saying why, for a bad value.
    bool Take(int code, const std::string& value, std::string& error);

    // Once every option is read: checks that the pixel options go with the
    // output type, the inputs and one another, and puts the spec into
    // options. A name that is no C identifier is made one, and said so on
    // standard error. False, with error saying why, when they do not.
    bool Finish(Options& options, std::string& error) const;

private:
    bool CheckGiven(const Options& options, std::string& error) const;
    bool Given(const std::string& key) const { return m_given.count(key) > 0; }

    tvPixelFormatSpec m_spec;
    std::set<std::string> m_given;
};

// Whether the engine's output type name is a pixel array's.
bool IsPixelArrayType(const wxString& typeName);

// The help text of the options.
extern const char* const kPixelHelp;

} // namespace tavolux::cli

#endif
