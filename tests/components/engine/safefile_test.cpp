// The safe file writer: permissions of new and replaced files, failures that
// leave the old file whole and nothing else behind, what it refuses, and a
// writing process killed halfway; symbolic links followed or refused. Each runs with an unnamed new file and
// with the named one used where the file system has no unnamed files.
#include <csignal>
#include <iterator>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/string.h>

#include "engine/safefile.h"
#include "support/testenv.h"

// Found by argument-dependent lookup, so beside the writer's class.
static void PrintTo(tvSafeFileWriter::TempFile kind, std::ostream* out)
{
    *out << (kind == tvSafeFileWriter::TempFile::Named ? "Named" : "Unnamed");
}

namespace {

unsigned Mode(const wxString& path)
{
    struct stat status
    {
    };
    return stat(path.fn_str(), &status) == 0 ? status.st_mode & 07777 : 0u;
}

// Every name in a folder, hidden ones included.
std::set<std::string> Names(const wxString& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.utf8_string()))
        names.insert(entry.path().filename().string());
    return names;
}

bool WriteAll(tvSafeFileWriter& file, const std::string& text)
{
    return file.File().Write(text.data(), text.size()) == text.size();
}

using TempFile = tvSafeFileWriter::TempFile;
using Links = tvSafeFileWriter::Links;

class SafeFileWriter : public ::testing::TestWithParam<TempFile>
{
protected:
    void SetUp() override
    {
        dir = MakeTestDir(wxS("safe"));
        ASSERT_FALSE(dir.empty());
        destination = dir + wxS("/picture.xpm");
    }

    wxString dir;
    wxString destination;
};

TEST_P(SafeFileWriter, NewFileGetsTheUsualPermissions)
{
    const struct
    {
        mode_t umask;
        unsigned mode;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.umask);
        wxRemoveFile(destination);
        const mode_t previous = umask(c.umask);
        {
            tvSafeFileWriter file(destination, Links::Follow, GetParam());
            ASSERT_TRUE(file.IsOk());
            ASSERT_TRUE(WriteAll(file, "new"));
            EXPECT_TRUE(file.Commit());
        }
        umask(previous);
        EXPECT_EQ(ReadTextFile(destination), "new");
        EXPECT_EQ(Mode(destination), c.mode);
        EXPECT_EQ(Names(dir), std::set<std::string>{"picture.xpm"});
    }
}

TEST_P(SafeFileWriter, ReplacedFileKeepsItsPermissions)
{
    const mode_t previous = umask(022);
    for (const unsigned mode : {0600u, 0640u, 0666u, 0604u})
    {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(WriteTextFile(destination, "old"));
        ASSERT_EQ(chmod(destination.fn_str(), mode), 0);
        {
            tvSafeFileWriter file(destination, Links::Follow, GetParam());
            ASSERT_TRUE(file.IsOk());
            ASSERT_TRUE(WriteAll(file, "new content"));
            EXPECT_TRUE(file.Commit());
        }
        EXPECT_EQ(ReadTextFile(destination), "new content");
        EXPECT_EQ(Mode(destination), mode);
        EXPECT_EQ(Names(dir), std::set<std::string>{"picture.xpm"});
    }
    umask(previous);
}

// Writing a file larger than this process may makes the write fail for
// real: the buffer cannot be written out when the writer closes the file.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // Without this the kernel would end the process.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_previous.rlim_max};
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    bool IsOk() const { return m_ok; }

private:
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
    bool m_ok = false;
};

TEST_P(SafeFileWriter, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    enum class Failure
    {
        NotCommitted,  // the caller's writer gave up
        FlushAtCommit, // the buffered bytes cannot be written out
    };
    for (const Failure failure : {Failure::NotCommitted, Failure::FlushAtCommit})
    {
        SCOPED_TRACE(static_cast<int>(failure));
        ASSERT_TRUE(WriteTextFile(destination, "the old content"));
        ASSERT_EQ(chmod(destination.fn_str(), 0640), 0);
        {
            tvSafeFileWriter file(destination, Links::Follow, GetParam());
            ASSERT_TRUE(file.IsOk());
            // Only a named new file shows in the folder while it is written.
            EXPECT_EQ(Names(dir).size(), GetParam() == TempFile::Named ? 2u : 1u);
            if (failure == Failure::NotCommitted)
            {
                ASSERT_TRUE(WriteAll(file, "half of it"));
            }
            else
            {
                FileSizeLimit limit(1000);
                ASSERT_TRUE(limit.IsOk());
                // The stream says why it failed; callers tell the user.
                wxLogNull quiet;
                // Fits the stream's buffer, so only closing writes it.
                ASSERT_TRUE(WriteAll(file, std::string(100000, 'x')));
                EXPECT_FALSE(file.Commit());
                EXPECT_FALSE(file.IsOk());
            }
        }
        EXPECT_EQ(ReadTextFile(destination), "the old content");
        EXPECT_EQ(Mode(destination), 0640u);
        EXPECT_EQ(Names(dir), std::set<std::string>{"picture.xpm"});
    }
}

TEST_P(SafeFileWriter, RefusesWhatAnOrdinarySaveCouldNotOverwrite)
{
    ASSERT_TRUE(wxMkdir(dir + wxS("/folder.xpm")));
    ASSERT_TRUE(WriteTextFile(dir + wxS("/plain"), "a file, not a folder"));
    std::vector<wxString> destinations = {
        dir + wxS("/folder.xpm"),
        dir + wxS("/missing/picture.xpm"),
        dir + wxS("/plain/picture.xpm"),
        // Not even root may create files here.
        wxS("/proc/tavolux-test-picture.xpm"),
    };
    // Root writes to read-only files regardless.
    if (geteuid() != 0)
    {
        ASSERT_TRUE(WriteTextFile(dir + wxS("/readonly.xpm"), "kept"));
        ASSERT_EQ(chmod((dir + wxS("/readonly.xpm")).fn_str(), 0444), 0);
        destinations.push_back(dir + wxS("/readonly.xpm"));
    }
    const std::set<std::string> before = Names(dir);

    for (const wxString& path : destinations)
    {
        SCOPED_TRACE(path.utf8_string());
        tvSafeFileWriter file(path, Links::Follow, GetParam());
        EXPECT_FALSE(file.IsOk());
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(Names(dir), before);
    EXPECT_TRUE(Names(dir + wxS("/folder.xpm")).empty());
}

bool IsLink(const wxString& path)
{
    struct stat status
    {
    };
    return lstat(path.fn_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The links a folder of pictures may hold: to a file beside the
// destination, to one outside its folder, and to nothing.
struct LinkCase
{
    const char* name;
    // Relative to the destination's folder, as an unpacked archive has them.
    const char* target;
    // Where the target is, relative to the test folder; empty when dangling.
    const char* targetFile;
};

const LinkCase kLinkCases[] = {
    {"inside", "target.xpm", "in/target.xpm"},
    {"outside", "../outside/victim.conf", "outside/victim.conf"},
    {"dangling", "../outside/nothing.conf", ""},
};

class SafeFileWriterLinks : public SafeFileWriter
{
protected:
    void SetUp() override
    {
        SafeFileWriter::SetUp();
        folder = dir + wxS("/in");
        ASSERT_TRUE(wxMkdir(folder));
        ASSERT_TRUE(wxMkdir(dir + wxS("/outside")));
        destination = folder + wxS("/picture.xpm");
    }

    // Plants the link at the destination, with its target holding "old".
    void Plant(const LinkCase& c)
    {
        if (*c.targetFile)
        {
            ASSERT_TRUE(WriteTextFile(dir + wxS("/") + c.targetFile, "old"));
        }
        ASSERT_EQ(symlink(c.target, destination.fn_str()), 0);
    }

    void ExpectLeftAlone(const LinkCase& c, const std::set<std::string>& folderBefore,
                         const std::set<std::string>& outsideBefore)
    {
        EXPECT_TRUE(IsLink(destination));
        if (*c.targetFile)
        {
            EXPECT_EQ(ReadTextFile(dir + wxS("/") + c.targetFile), "old");
        }
        EXPECT_EQ(Names(folder), folderBefore);
        EXPECT_EQ(Names(dir + wxS("/outside")), outsideBefore);
    }

    // Removes the destination and the link's target.
    void Clear(const LinkCase& c)
    {
        wxRemoveFile(destination);
        if (*c.targetFile)
            wxRemoveFile(dir + wxS("/") + c.targetFile);
    }

    wxString folder;
};

TEST_P(SafeFileWriterLinks, RefusesALinkAtTheDestination)
{
    for (const LinkCase& c : kLinkCases)
    {
        SCOPED_TRACE(c.name);
        Plant(c);
        const std::set<std::string> folderBefore = Names(folder), outsideBefore = Names(dir + wxS("/outside"));
        {
            tvSafeFileWriter file(destination, Links::Refuse, GetParam());
            EXPECT_FALSE(file.IsOk());
            EXPECT_TRUE(file.RefusedLink());
            EXPECT_FALSE(file.Commit());
        }
        ExpectLeftAlone(c, folderBefore, outsideBefore);
        Clear(c);
    }
}

// A link that takes the name while the new file is written (over an existing
// file, or where there was none) is seen at Commit.
TEST_P(SafeFileWriterLinks, RefusesALinkPlantedWhileWriting)
{
    for (const bool replacing : {false, true})
        for (const LinkCase& c : kLinkCases)
        {
            SCOPED_TRACE(std::string(c.name) + (replacing ? ", replacing a file" : ", a new file"));
            if (replacing)
            {
                ASSERT_TRUE(WriteTextFile(destination, "the old content"));
            }
            std::set<std::string> folderBefore, outsideBefore;
            {
                tvSafeFileWriter file(destination, Links::Refuse, GetParam());
                ASSERT_TRUE(file.IsOk());
                ASSERT_TRUE(WriteAll(file, "new"));
                wxRemoveFile(destination);
                Plant(c);
                folderBefore = Names(folder);
                outsideBefore = Names(dir + wxS("/outside"));
                EXPECT_FALSE(file.Commit());
                EXPECT_TRUE(file.RefusedLink());
            }
            // A named new file was in the folder until the refusal.
            for (auto name = folderBefore.begin(); name != folderBefore.end();)
                name = (*name)[0] == '.' ? folderBefore.erase(name) : std::next(name);
            ExpectLeftAlone(c, folderBefore, outsideBefore);
            Clear(c);
        }
}

TEST_P(SafeFileWriterLinks, FollowingWritesThroughALinkAsBefore)
{
    for (const LinkCase& c : kLinkCases)
    {
        SCOPED_TRACE(c.name);
        Plant(c);
        {
            tvSafeFileWriter file(destination, Links::Follow, GetParam());
            ASSERT_TRUE(file.IsOk());
            ASSERT_TRUE(WriteAll(file, "new"));
            EXPECT_TRUE(file.Commit());
            EXPECT_FALSE(file.RefusedLink());
        }
        if (*c.targetFile)
        {
            EXPECT_TRUE(IsLink(destination));
            EXPECT_EQ(ReadTextFile(dir + wxS("/") + c.targetFile), "new");
        }
        else
        {
            // Nothing to write through to: the name gets the new file.
            EXPECT_FALSE(IsLink(destination));
            EXPECT_EQ(ReadTextFile(destination), "new");
        }
        Clear(c);
    }
}

INSTANTIATE_TEST_SUITE_P(TempFiles, SafeFileWriter, ::testing::Values(TempFile::UnnamedWhereSupported, TempFile::Named),
                         [](const auto& testCase) { return ::testing::PrintToString(testCase.param); });
INSTANTIATE_TEST_SUITE_P(TempFiles, SafeFileWriterLinks,
                         ::testing::Values(TempFile::UnnamedWhereSupported, TempFile::Named),
                         [](const auto& testCase) { return ::testing::PrintToString(testCase.param); });

// A process killed while it writes leaves the folder as it found it: the new
// file has no name until it is complete.
TEST(SafeFileWriterKilled, LeavesOnlyWhatWasThere)
{
    const wxString dir = MakeTestDir(wxS("killed"));
    const int probe = open(dir.fn_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0)
        GTEST_SKIP() << "this file system keeps no unnamed files, so the writer names its new file";
    close(probe);

    const wxString destination = dir + wxS("/picture.xpm");
    for (const bool replacing : {false, true})
    {
        SCOPED_TRACE(replacing ? "replacing a file" : "a new file");
        if (replacing)
        {
            ASSERT_TRUE(WriteTextFile(destination, "the old content"));
        }
        const std::set<std::string> before = Names(dir);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);

        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0)
        {
            close(ready[0]);
            tvSafeFileWriter file(destination);
            // More than the stream holds, so part of it is in the file.
            const std::string block(1 << 20, 'x');
            const char state = file.IsOk() && WriteAll(file, block) && WriteAll(file, block) ? 'w' : 'f';
            if (write(ready[1], &state, 1) == 1)
                for (;;)
                    pause();
            _exit(1);
        }
        close(ready[1]);
        char state = 0;
        const bool told = read(ready[0], &state, 1) == 1;
        close(ready[0]);
        const std::set<std::string> whileWriting = Names(dir);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        ASSERT_TRUE(told);
        EXPECT_EQ(state, 'w') << "the child could not write";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(whileWriting, before);
        EXPECT_EQ(Names(dir), before);
        if (replacing)
        {
            EXPECT_EQ(ReadTextFile(destination), "the old content");
        }
    }
}

} // namespace
