#ifndef TAVOLUX_CONVERTTESTING_H
#define TAVOLUX_CONVERTTESTING_H

// What the tests of tavolux-convert share: the built program run as a
// process, fixtures made by ImageMagick, and looks at what it wrote. Paths
// are bytes, as the program gets them.

#include <string>
#include <vector>

#include "support/programrun.h"

namespace converttesting {

// The built tavolux-convert, beside the decoding helper.
std::string Program();

// tavolux-convert with the arguments, in folder.
ProgramRun Convert(const std::vector<std::string>& arguments, const std::string& folder);

// A new empty folder in the test's temporary home.
std::string NewFolder();

// /usr/bin/convert's picture at path: arguments is what goes before the
// output, e.g. {"-size", "64x48", "gradient:red-blue"}.
bool MakePicture(const std::string& path, const std::vector<std::string>& arguments);

// ImageMagick's reading of the file: "PNG 64x48", or empty when it cannot
// read it.
std::string Identify(const std::string& path);

// How many pixels of a and b differ, by ImageMagick; -1 when it cannot
// compare them.
long DifferentPixels(const std::string& a, const std::string& b);

// Every file and link below folder (hidden ones too), relative, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

std::string ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::string& bytes);

} // namespace converttesting

#endif
