#include <string>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "engine/filebytes.h"
#include "support/imagetesting.h"

using imagetesting::ScratchDir;
using imagetesting::WriteScratchFile;

namespace {

std::string Text(const tvFileBytes& file)
{
    const tvByteView view = file.View();
    return std::string(reinterpret_cast<const char*>(view.data), view.size);
}

} // namespace

TEST(FileBytes, ReadsARegularFileWholeOrItsHead)
{
    const std::string path = WriteScratchFile("whole.bin", std::string("P6\n\0\xFF rest", 10));
    tvFileBytes file;
    ASSERT_TRUE(file.ReadAll(path, 10));
    EXPECT_EQ(Text(file), std::string("P6\n\0\xFF rest", 10));
    ASSERT_TRUE(file.ReadHead(path, 4));
    EXPECT_EQ(Text(file), std::string("P6\n\0", 4));
    ASSERT_TRUE(file.ReadHead(path, 1000));
    EXPECT_EQ(file.View().size, 10u);

    const std::string empty = WriteScratchFile("empty.bin", "");
    ASSERT_TRUE(file.ReadAll(empty, 10));
    EXPECT_TRUE(file.View().empty());
}

TEST(FileBytes, RefusesFilesLargerThanAllowed)
{
    const std::string path = WriteScratchFile("large.bin", std::string(4097, 'x'));
    tvFileBytes file;
    ASSERT_TRUE(file.ReadAll(path, 4097));
    EXPECT_FALSE(file.ReadAll(path, 4096));
    EXPECT_TRUE(file.View().empty()) << "a refused read holds nothing";
}

// A FIFO without a writer would block an ordinary open for ever: the test
// hangs instead of failing if the reader opens it that way.
TEST(FileBytes, RefusesAnythingButARegularFileWithoutWaiting)
{
    const std::string fifo = ScratchDir() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = ScratchDir() + "/socket";
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    for (const std::string& path :
         {fifo, socketPath, std::string("/dev/zero"), ScratchDir(), ScratchDir() + "/missing"})
    {
        tvFileBytes file;
        EXPECT_FALSE(file.ReadAll(path, 1 << 20)) << path;
        EXPECT_FALSE(file.ReadHead(path, 16)) << path;
    }
    close(sock);
}
