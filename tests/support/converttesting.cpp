/*
 * Runs tavolux-convert and ImageMagick's tools as child processes through RunProgram, and reads
 * what they leave on disk. Convert puts the built program ahead of the given arguments.
 * MakePicture, Identify and DifferentPixels call fixed /usr/bin tools and turn a failed run into
 * false, an empty string or -1.
 */
#include "support/converttesting.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/testenv.h"

namespace converttesting {

std::string Program()
{
    // The path comes from the TAVOLUX_CONVERT_PROGRAM macro, which must be defined when this file
    // compiles.
    return TAVOLUX_CONVERT_PROGRAM;
}

ProgramRun Convert(const std::vector<std::string>& arguments, const std::string& folder)
{
    std::vector<std::string> argv = {Program()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunProgram(argv, folder);
}

std::string NewFolder()
{
    return MakeTestDir(wxS("convert")).utf8_string();
}

bool MakePicture(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv = {"/usr/bin/convert"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The output path goes last, after the options that describe the picture.
    argv.push_back(path);
    const ProgramRun run = RunProgram(argv);
    return run.exited && run.status == 0;
}

std::string Identify(const std::string& path)
{
    // The "[0]" suffix reads only the first frame, so a multi-frame file still yields a single
    // "FORMAT WxH" result.
    const ProgramRun run = RunProgram({"/usr/bin/identify", "-format", "%m %wx%h", path + "[0]"});
    return run.exited && run.status == 0 ? run.out : std::string();
}

long DifferentPixels(const std::string& a, const std::string& b)
{
    // compare exits 1 when the pictures differ; the count goes to stderr.
    const ProgramRun run = RunProgram({"/usr/bin/compare", "-metric", "AE", a, b, "null:"});
    // compare exits with 0 when the pictures match and 1 when they differ; any higher status is an
    // error.
    if (!run.exited || run.status > 1 || run.err.empty())
        return -1;
    return std::stol(run.err);
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    // The error_code overloads make an unreadable folder end the walk instead of throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (!it->is_directory() || it->is_symlink())
            files.push_back(std::filesystem::relative(it->path(), folder).string());
    // Sorting makes the list independent of the order the directory walk returns, so tests can
    // compare it directly.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    return static_cast<bool>(file.flush());
}

} // namespace converttesting
