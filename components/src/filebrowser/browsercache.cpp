#include "filebrowser/browsercache.h"

#include <wx/filefn.h>

wxIMPLEMENT_CLASS(wxFileBrowserCacheItem, wxObject);
wxIMPLEMENT_ABSTRACT_CLASS(wxFileBrowserCacheBase, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxFileBrowserCache, wxFileBrowserCacheBase);

bool wxFileBrowserCacheItem::IsCacheUpToDate() const
{
    return m_modifiedTime == 0 || m_modifiedTime == wxFileModificationTime(m_filename);
}

void wxFileBrowserCacheItem::SetModifiedTime()
{
    m_modifiedTime = wxFileModificationTime(m_filename);
}

wxFileBrowserCache::~wxFileBrowserCache()
{
    ClearCache();
}

void wxFileBrowserCache::ClearCache()
{
    m_pinned = nullptr;
    m_items.clear();
}

wxFileBrowserCacheItem* wxFileBrowserCache::FindItem(const wxString& filename)
{
    for (const Entry& entry : m_items)
        if (entry.first == filename)
            return entry.second.get();
    return nullptr;
}

bool wxFileBrowserCache::AddItem(wxFileBrowserCacheItem* item)
{
    if (m_items.size() > static_cast<size_t>(m_maxCount))
    {
        auto oldest = m_items.begin();
        if (oldest != m_items.end() && oldest->second.get() == m_pinned)
            ++oldest;
        if (oldest != m_items.end())
            m_items.erase(oldest);
    }
    m_items.emplace_back(item->GetFilename(), std::unique_ptr<wxFileBrowserCacheItem>(item));
    return true;
}

bool wxFileBrowserCache::RemoveItem(wxFileBrowserCacheItem* item)
{
    const wxString key = item->GetFilename();
    for (auto entry = m_items.begin(); entry != m_items.end(); ++entry)
    {
        if (entry->first != key || !entry->second)
            continue;
        // The stored entry and the one passed in may be different objects;
        // both go.
        std::unique_ptr<wxFileBrowserCacheItem> stored = std::move(entry->second);
        m_items.erase(entry);
        if (stored.get() == m_pinned || item == m_pinned)
            m_pinned = nullptr;
        if (stored.get() != item)
            delete item;
        return true;
    }
    return false;
}
