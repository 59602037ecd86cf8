#ifndef TAVOLUX_BROWSERCACHE_H
#define TAVOLUX_BROWSERCACHE_H

#include <ctime>
#include <list>
#include <memory>
#include <utility>

#include <wx/object.h>
#include <wx/string.h>

// One cached preview, keyed by the file's full path. Plug-ins derive their
// own entries from it.
class wxFileBrowserCacheItem : public wxObject
{
public:
    wxString GetFilename() const { return m_filename; }
    // Must be set before the entry goes into a cache.
    void SetFilename(const wxString& filename) { m_filename = filename; }

    // Whether the file still has the modification time recorded when the
    // entry was filled; an entry with no recorded time counts as current.
    virtual bool IsCacheUpToDate() const;
    // Records the file's current modification time.
    virtual void SetModifiedTime();
    // Records a modification time seen earlier: the one a preview made
    // elsewhere was read at.
    void SetModifiedTime(time_t modified) { m_modifiedTime = modified; }

    time_t GetModifiedTime() const { return m_modifiedTime; }

private:
    wxString m_filename;
    time_t m_modifiedTime = 0;

    wxDECLARE_CLASS(wxFileBrowserCacheItem);
};

// A store of preview entries that owns them.
class wxFileBrowserCacheBase : public wxObject
{
public:
    // Deletes every entry.
    virtual void ClearCache() = 0;
    // The entry stored under the file name (exact match), or null.
    virtual wxFileBrowserCacheItem* FindItem(const wxString& filename) = 0;
    // Takes ownership of the entry and stores it under its file name.
    virtual bool AddItem(wxFileBrowserCacheItem* item) = 0;
    // Removes and deletes the entry stored under item's file name, then
    // deletes item; false, deleting nothing, when there is no such entry.
    virtual bool RemoveItem(wxFileBrowserCacheItem* item) = 0;

    // The entry count above which an insertion evicts the oldest entry.
    int GetMaxCount() const { return m_maxCount; }

    // Keeps item (an entry of this cache, or null for none) from being
    // evicted until another is pinned: a client holds on to the entry of
    // the current selection. Removing or clearing still deletes it.
    void Pin(const wxFileBrowserCacheItem* item) { m_pinned = item; }
    const wxFileBrowserCacheItem* GetPinned() const { return m_pinned; }

protected:
    int m_maxCount = 50;
    const wxFileBrowserCacheItem* m_pinned = nullptr;

    wxDECLARE_ABSTRACT_CLASS(wxFileBrowserCacheBase);
};

// A bounded cache evicted in insertion order: once it holds more than
// GetMaxCount() entries, each insertion first drops the oldest one that is
// not pinned. Looking an entry up does not make it younger.
class wxFileBrowserCache : public wxFileBrowserCacheBase
{
public:
    wxFileBrowserCache() = default;
    ~wxFileBrowserCache() override;

    void ClearCache() override;
    wxFileBrowserCacheItem* FindItem(const wxString& filename) override;
    bool AddItem(wxFileBrowserCacheItem* item) override;
    bool RemoveItem(wxFileBrowserCacheItem* item) override;

    size_t GetCount() const { return m_items.size(); }

private:
    using Entry = std::pair<wxString, std::unique_ptr<wxFileBrowserCacheItem>>;
    std::list<Entry> m_items;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxFileBrowserCache);
};

#endif
