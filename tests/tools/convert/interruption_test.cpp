// Stopping tavolux-convert: a signal mid-batch cancels the running
// conversions, keeps every existing output as it was and leaves no
// temporary file; even a kill during a write leaves nothing behind.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/converttesting.h"
#include "support/fixturebuilders.h"

namespace {

using converttesting::FilesIn;
using converttesting::Identify;
using converttesting::MakePicture;
using converttesting::NewFolder;
using converttesting::Program;
using converttesting::ReadBytes;
using converttesting::WriteBytes;

using Files = std::vector<std::string>;

// Polls until condition holds, for half a minute at most.
template <typename Condition>
bool WaitUntil(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Whether the process has a file open in folder that has no name (yet):
// the output being written.
bool IsWritingInto(pid_t pid, const std::string& folder)
{
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* listing = opendir(fds.c_str());
    if (!listing)
        return false;
    bool writing = false;
    while (const dirent* entry = readdir(listing))
    {
        char target[4096];
        const ssize_t length = readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        const std::string path(target, static_cast<std::size_t>(length));
        writing = writing || (path.rfind(folder + "/", 0) == 0 && path.find(" (deleted)") != std::string::npos);
    }
    closedir(listing);
    return writing;
}

// Noise does not compress: encoding it takes a while.
bool MakeNoise(const std::string& path, const std::string& size)
{
    return MakePicture(path, {"-size", size, "xc:gray", "+noise", "Random"});
}

TEST(ConvertInterruption, ASignalMidBatchStopsItKeepingOldOutputsAndLeavingNoTemporaryFile)
{
    for (int number : {SIGINT, SIGTERM})
    {
        SCOPED_TRACE(number);
        const std::string folder = NewFolder();
        ASSERT_TRUE(MakeNoise(folder + "/p0.jpg", "2000x1500"));
        const std::string source = ReadBytes(folder + "/p0.jpg");
        ASSERT_TRUE(MakePicture(folder + "/p0.png", {"-size", "2x2", "xc:red"}));
        const std::string old = ReadBytes(folder + "/p0.png");
        Files names;
        for (int index = 0; index < 10; ++index)
        {
            const std::string name = "p" + std::to_string(index);
            ASSERT_TRUE(WriteBytes(folder + "/" + name + ".jpg", source));
            ASSERT_TRUE(WriteBytes(folder + "/" + name + ".png", old));
            names.insert(names.end(), {name + ".jpg", name + ".png"});
        }
        std::sort(names.begin(), names.end());

        StartedProgram program({Program(), "--to", "png", "--force", "--jobs", "2", "."}, folder);
        ASSERT_TRUE(program.IsRunning());
        // Mid-batch: once the first output has been replaced.
        ASSERT_TRUE(WaitUntil([&] {
            for (int index = 0; index < 10; ++index)
                if (ReadBytes(folder + "/p" + std::to_string(index) + ".png") != old)
                    return true;
            return false;
        }));
        program.Signal(number);
        const ProgramRun run = program.Wait();

        // Ended by the signal itself, as a shell wants to see it.
        EXPECT_FALSE(run.exited);
        EXPECT_EQ(run.signal, number);
        EXPECT_NE(run.err.find("tavolux-convert: interrupted: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(" not converted.\n"), std::string::npos) << run.err;
        EXPECT_EQ(FilesIn(folder), names);
        int kept = 0;
        for (int index = 0; index < 10; ++index)
        {
            const std::string output = folder + "/p" + std::to_string(index) + ".png";
            if (ReadBytes(output) == old)
                ++kept;
            else
                EXPECT_EQ(Identify(output), "PNG 2000x1500") << output;
        }
        EXPECT_GT(kept, 0);
        EXPECT_LT(kept, 10);
    }
}

TEST(ConvertInterruption, AKillWhileWritingLeavesTheOldFileAndNothingElse)
{
    const std::string folder = NewFolder();
    ASSERT_TRUE(MakeNoise(folder + "/big.jpg", "4000x3000"));
    ASSERT_TRUE(MakePicture(folder + "/big.xpm", {"-size", "2x2", "xc:red"}));
    const std::string old = ReadBytes(folder + "/big.xpm");

    StartedProgram program({Program(), "--to", "xpm", "--force", "big.jpg"}, folder);
    ASSERT_TRUE(program.IsRunning());
    ASSERT_TRUE(WaitUntil([&] { return IsWritingInto(program.Pid(), folder); }));
    program.Signal(SIGKILL);
    const ProgramRun run = program.Wait();

    EXPECT_EQ(run.signal, SIGKILL);
    EXPECT_EQ(FilesIn(folder), (Files{"big.jpg", "big.xpm"}));
    EXPECT_EQ(ReadBytes(folder + "/big.xpm"), old);
}

} // namespace

// An SVG whose mere size takes the decoding helper many seconds to read:
// Ctrl+C stops the helper at once instead of waiting for it.
TEST(ConvertInterruption, ASignalStopsTheDecodingHelperAtOnce)
{
    const std::string folder = NewFolder();
    ASSERT_TRUE(WriteBytes(folder + "/slow.svg", fixtures::SvgOfPaths(200000)));
    StartedProgram program({Program(), "--to", "png", "slow.svg"}, folder);
    ASSERT_TRUE(program.IsRunning());
    // Well into reading the drawing's size.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto signalled = std::chrono::steady_clock::now();
    program.Signal(SIGINT);
    const ProgramRun run = program.Wait();
    const auto took = std::chrono::steady_clock::now() - signalled;

    EXPECT_FALSE(run.exited);
    EXPECT_EQ(run.signal, SIGINT);
    EXPECT_EQ(FilesIn(folder), Files{"slow.svg"});
    // Reading the size alone takes over ten seconds here.
    EXPECT_LT(took, std::chrono::seconds(3));
}
