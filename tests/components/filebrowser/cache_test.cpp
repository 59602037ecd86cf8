// The preview cache: bound, eviction order and staleness.
#include <memory>

#include <gtest/gtest.h>

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "filebrowser/browsercache.h"
#include "support/testenv.h"

namespace {

// Counts live entries, so tests can see what the cache deleted.
class CountedItem : public wxFileBrowserCacheItem
{
public:
    // Each construction adds one to s_alive and each destruction takes one away, so the counter
    // shows how many entries the cache has not yet deleted.
    explicit CountedItem(const wxString& name)
    {
        SetFilename(name);
        ++s_alive;
    }
    ~CountedItem() override { --s_alive; }

    // Counts CountedItem objects alive right now. Tests assert exact values, so each test relies
    // on the ones before it having destroyed every CountedItem they made.
    static int s_alive;
};

int CountedItem::s_alive = 0;

// The number is zero-padded to two digits, so 7 gives "/pics/07.png" and 52 gives "/pics/52.png".
// 100 gives "/pics/100.png", because %02d only sets a minimum width.
wxString NameOf(int number)
{
    return wxString::Format(wxS("/pics/%02d.png"), number);
}

// The reported maximum is 50, yet 51 entries fit. Eviction only starts when a 52nd entry is added
// to a cache that already holds 51.
TEST(PreviewCache, KeepsFiftyOneEntriesThenEvictsTheOldest)
{
    {
        // The inner scope destroys the cache before the final check, so that check shows the
        // cache's destructor deleted every entry it still held.
        wxFileBrowserCache cache;
        ASSERT_EQ(cache.GetMaxCount(), 50);
        for (int number = 1; number <= 51; ++number)
            ASSERT_TRUE(cache.AddItem(new CountedItem(NameOf(number))));
        EXPECT_EQ(cache.GetCount(), 51u);
        EXPECT_NE(cache.FindItem(NameOf(1)), nullptr);

        // The count stays at 51 and s_alive stays at 51. So the oldest entry, number 1, was
        // deleted as well as dropped.
        cache.AddItem(new CountedItem(NameOf(52)));
        EXPECT_EQ(cache.GetCount(), 51u);
        EXPECT_EQ(cache.FindItem(NameOf(1)), nullptr);
        EXPECT_NE(cache.FindItem(NameOf(2)), nullptr);
        EXPECT_NE(cache.FindItem(NameOf(52)), nullptr);
        EXPECT_EQ(CountedItem::s_alive, 51);

        // Looking an entry up does not make it younger.
        cache.FindItem(NameOf(2));
        // Entry 2 is evicted even though it was just looked up. Eviction follows insertion order,
        // not last use.
        cache.AddItem(new CountedItem(NameOf(53)));
        EXPECT_EQ(cache.FindItem(NameOf(2)), nullptr);

        // An evicted file added again counts as the youngest.
        cache.AddItem(new CountedItem(NameOf(1)));
        // Trace: re-adding 1 evicts 3, and the 47 adds of 54 to 100 evict 4 through 50. That
        // leaves 51 to 53, then 1, then 54 to 100, which is 51 entries. Entry 1 survives because
        // its new insertion came after 53.
        for (int number = 54; number <= 100; ++number)
            cache.AddItem(new CountedItem(NameOf(number)));
        EXPECT_NE(cache.FindItem(NameOf(1)), nullptr);
        EXPECT_EQ(cache.FindItem(NameOf(3)), nullptr);
    }
    EXPECT_EQ(CountedItem::s_alive, 0);
}

// Lookup compares whole paths exactly. A change of case, a trailing space or an empty string all
// return null.
TEST(PreviewCache, FindIsExactAndCaseSensitive)
{
    wxFileBrowserCache cache;
    CountedItem* item = new CountedItem(wxS("/pics/Cat.png"));
    cache.AddItem(item);
    EXPECT_EQ(cache.FindItem(wxS("/pics/Cat.png")), item);
    EXPECT_EQ(cache.FindItem(wxS("/pics/cat.png")), nullptr);
    EXPECT_EQ(cache.FindItem(wxS("/pics/Cat.png ")), nullptr);
    EXPECT_EQ(cache.FindItem(wxEmptyString), nullptr);
}

// Removing a pointer the cache never held returns false, leaves the count alone and does not
// delete the object. Removing a stored entry deletes it, so s_alive drops from 2 to 1. The one
// left is the stack object.
TEST(PreviewCache, RemoveItemDeletesKnownEntriesOnly)
{
    wxFileBrowserCache cache;
    CountedItem* stored = new CountedItem(wxS("/pics/a.png"));
    cache.AddItem(stored);
    ASSERT_EQ(CountedItem::s_alive, 1);

    // This object lives on the stack, so the cache must never delete it. Its destructor brings
    // s_alive back to zero when the test ends.
    CountedItem unknown(wxS("/pics/unknown.png"));
    EXPECT_FALSE(cache.RemoveItem(&unknown));
    EXPECT_EQ(cache.GetCount(), 1u);
    EXPECT_EQ(CountedItem::s_alive, 2);

    EXPECT_TRUE(cache.RemoveItem(stored));
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.FindItem(wxS("/pics/a.png")), nullptr);
    EXPECT_EQ(CountedItem::s_alive, 1);
}

TEST(PreviewCache, ClearCacheDeletesEverything)
{
    wxFileBrowserCache cache;
    // Clearing an empty cache must be harmless.
    cache.ClearCache();
    EXPECT_EQ(cache.GetCount(), 0u);

    for (int number = 1; number <= 5; ++number)
        cache.AddItem(new CountedItem(NameOf(number)));
    cache.ClearCache();
    EXPECT_EQ(CountedItem::s_alive, 0);
    for (int number = 1; number <= 5; ++number)
        EXPECT_EQ(cache.FindItem(NameOf(number)), nullptr);
}

// Each test gets a real file on disk whose timestamp is set to a known whole second. The fixture's
// item points at that file.
class CacheStaleness : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = MakeTestDir(wxS("cache")) + wxS("/picture.png");
        ASSERT_TRUE(WriteTextFile(path, "first"));
        SetFileTime(1600000000);
        item.SetFilename(path);
    }

    // Sets both the access and the modification time to the given second. The creation time is
    // passed as null, so it is left unchanged.
    void SetFileTime(time_t seconds)
    {
        const wxDateTime time(seconds);
        ASSERT_TRUE(wxFileName(path).SetTimes(&time, &time, nullptr));
    }

    wxString path;
    wxFileBrowserCacheItem item;
};

// A modified time of 0 means none was recorded. Such an item counts as current even after its file
// is deleted.
TEST_F(CacheStaleness, UnrecordedTimeCountsAsCurrent)
{
    EXPECT_EQ(item.GetModifiedTime(), 0);
    EXPECT_TRUE(item.IsCacheUpToDate());
    wxRemoveFile(path);
    EXPECT_TRUE(item.IsCacheUpToDate());
}

// Staleness is judged in whole seconds. Any difference from the recorded time, later or earlier,
// makes the item out of date, and SetModifiedTime records the file's current time again.
TEST_F(CacheStaleness, FollowsTheFilesModificationTime)
{
    item.SetModifiedTime();
    EXPECT_EQ(item.GetModifiedTime(), 1600000000);
    EXPECT_TRUE(item.IsCacheUpToDate());

    // Rewritten within the same second: not seen as changed.
    ASSERT_TRUE(WriteTextFile(path, "second"));
    SetFileTime(1600000000);
    EXPECT_TRUE(item.IsCacheUpToDate());

    // Rewritten in a later second.
    SetFileTime(1600000001);
    EXPECT_FALSE(item.IsCacheUpToDate());
    item.SetModifiedTime();
    EXPECT_TRUE(item.IsCacheUpToDate());

    // An older time is a change too.
    SetFileTime(1500000000);
    EXPECT_FALSE(item.IsCacheUpToDate());
}

// Once a time has been recorded, a file that no longer exists counts as out of date.
TEST_F(CacheStaleness, DeletedFileIsOutOfDate)
{
    item.SetModifiedTime();
    ASSERT_TRUE(wxRemoveFile(path));
    EXPECT_FALSE(item.IsCacheUpToDate());
}

} // namespace
