#include "uiutils/bitmapbundle.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "uiutils/hidpi.h"

namespace tavolux {

namespace {

bool IsScaled(const wxBitmap& bitmap)
{
    return HiDPI::GetScaledBitmapWidth(bitmap) != bitmap.GetWidth();
}

// High-quality rescaling blends the mask colour into the edges; as alpha the
// transparent pixels stay transparent.
void MaskToAlpha(wxImage& image)
{
    if (!image.HasMask())
        return;
    if (!image.HasAlpha())
    {
        image.InitAlpha();
        return;
    }
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (image.IsTransparent(x, y, 0))
                image.SetAlpha(x, y, wxIMAGE_ALPHA_TRANSPARENT);
    image.SetMask(false);
}

// Unsized items (wxDefaultSize) have width -1, which the width search would
// mistake for its own "none" marker, so they take no part in it.
wxArrayInt SearchableWidths(const wxBitmapBundleItemArray& items)
{
    wxArrayInt widths;
    for (const wxBitmapBundleItem& item : items)
        if (item.m_size.x >= 0)
            widths.Add(item.m_size.x);
    return widths;
}

int FirstIndexOfWidth(const wxBitmapBundleItemArray& items, int width)
{
    if (width < 0)
        return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].m_size.x == width)
            return static_cast<int>(i);
    return -1;
}

} // namespace

wxBitmapBundleItem::wxBitmapBundleItem(const wxBitmap& bitmap) : m_bitmap(bitmap), m_type(TypeBitmap)
{
    if (bitmap.IsOk())
        m_size = wxSize(HiDPI::GetScaledBitmapWidth(bitmap), HiDPI::GetScaledBitmapHeight(bitmap));
}

wxBitmapBundleItem::wxBitmapBundleItem(const wxString& resourceName, int type, const wxSize& size)
    : m_size(size), m_resourceName(resourceName), m_type(type)
{}

wxBitmapBundle::wxBitmapBundle(const wxString& name, int type, int size1, int size2, int size3, int size4, int size5,
                               int size6)
{
    Add(name, type, size1, size2, size3, size4, size5, size6);
}

wxBitmapBundle::wxBitmapBundle(const wxString& name, const wxString& resourceName, int type, int size1, int size2,
                               int size3, int size4, int size5, int size6)
{
    Add(name, resourceName, type, size1, size2, size3, size4, size5, size6);
}

wxBitmapBundle::wxBitmapBundle(const wxString& name, int type, const wxSize& size1, const wxSize& size2,
                               const wxSize& size3, const wxSize& size4, const wxSize& size5, const wxSize& size6)
{
    Add(name, type, size1, size2, size3, size4, size5, size6);
}

wxBitmapBundle::wxBitmapBundle(const wxString& name, const wxString& resourceName, int type, const wxSize& size1,
                               const wxSize& size2, const wxSize& size3, const wxSize& size4, const wxSize& size5,
                               const wxSize& size6)
{
    Add(name, resourceName, type, size1, size2, size3, size4, size5, size6);
}

void wxBitmapBundle::Add(const wxString& name, int type, int size1, int size2, int size3, int size4, int size5,
                         int size6)
{
    Add(name, name, type, size1, size2, size3, size4, size5, size6);
}

void wxBitmapBundle::Add(const wxString& name, const wxString& resourceName, int type, int size1, int size2, int size3,
                         int size4, int size5, int size6)
{
    m_name = name;
    for (int size : {size1, size2, size3, size4, size5, size6})
        if (size > 0)
            AddSized(resourceName, type, wxSize(size, size));
}

void wxBitmapBundle::Add(const wxString& name, int type, const wxSize& size1, const wxSize& size2, const wxSize& size3,
                         const wxSize& size4, const wxSize& size5, const wxSize& size6)
{
    Add(name, name, type, size1, size2, size3, size4, size5, size6);
}

void wxBitmapBundle::Add(const wxString& name, const wxString& resourceName, int type, const wxSize& size1,
                         const wxSize& size2, const wxSize& size3, const wxSize& size4, const wxSize& size5,
                         const wxSize& size6)
{
    m_name = name;
    for (const wxSize* size : {&size1, &size2, &size3, &size4, &size5, &size6})
        if (*size != wxDefaultSize)
            AddSized(resourceName, type, *size);
}

void wxBitmapBundle::AddSized(const wxString& resourceName, int type, const wxSize& size)
{
    m_items.emplace_back(resourceName, type, size);
}

void wxBitmapBundle::AddBitmap(const wxBitmapBundleItem& item)
{
    m_items.push_back(item);
}

void wxBitmapBundle::AddBitmap(const wxBitmap& bitmap)
{
    m_items.emplace_back(bitmap);
}

int wxBitmapBundle::AppendBitmap(const wxBitmap& bitmap)
{
    AddBitmap(bitmap);
    return GetCount() - 1;
}

const wxBitmap* wxBitmapBundle::GetFirstBitmap()
{
    if (m_items.empty())
        return nullptr;
    return &GetBitmap(0);
}

const wxBitmap& wxBitmapBundle::GetBitmap(int index)
{
    wxCHECK_MSG(index >= 0 && index < GetCount(), wxNullBitmap, wxS("bitmap bundle index out of range"));
    wxBitmapBundleItem& item = m_items[index];
    LoadIfNecessary(item);
    return item.m_bitmap;
}

wxBitmap wxBitmapBundle::GetBitmap(const wxSize& size, const wxWindow* window)
{
    const int index = FindOrCreateBitmapIndex(HiDPI::Scale(size, window));
    if (index == -1)
        return wxBitmap();
    return GetBitmap(index);
}

wxIcon wxBitmapBundle::GetIcon(const wxSize& size, const wxWindow* window)
{
    const wxBitmap bitmap = GetBitmap(size, window);
    wxIcon icon;
    if (bitmap.IsOk())
        icon.CopyFromBitmap(bitmap);
    return icon;
}

int wxBitmapBundle::FindBitmap(const wxSize& size) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].m_size.x == size.x)
            return static_cast<int>(i);
    return -1;
}

int wxBitmapBundle::FindLargestBitmap() const
{
    int largest = -1;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (largest == -1 || m_items[i].m_size.x > m_items[largest].m_size.x)
            largest = static_cast<int>(i);
    return largest;
}

bool wxBitmapBundle::FindNearestBitmaps(int width, int& lowerIndex, int& lowerPercent, int& higherIndex,
                                        int& higherPercent) const
{
    int lower, higher;
    HiDPI::FindNearestWidths(SearchableWidths(m_items), width, lower, lowerPercent, higher, higherPercent);
    lowerIndex = FirstIndexOfWidth(m_items, lower);
    higherIndex = FirstIndexOfWidth(m_items, higher);
    return lowerIndex != -1 || higherIndex != -1;
}

int wxBitmapBundle::FindIndexOfNearestSize(const wxSize& size) const
{
    return FirstIndexOfWidth(m_items, HiDPI::FindNearestWidth(size, SearchableWidths(m_items)));
}

int wxBitmapBundle::FindOrCreateBitmapIndex(const wxSize& size)
{
    const int index = FindBitmap(size);
    const bool highResolution = HiDPI::GetBitmapScale() > 1.0;

    if (highResolution)
    {
        const int doubleIndex = FindBitmap(wxSize(size.x * 2, size.y * 2));
        const bool useDouble =
            doubleIndex != -1 && (index == -1 || !m_items[index].m_bitmap.IsOk() || !IsScaled(m_items[index].m_bitmap));
        if (useDouble && LoadIfNecessary(m_items[doubleIndex]))
        {
            const wxBitmap& artwork = m_items[doubleIndex].m_bitmap;
            wxImage image = artwork.ConvertToImage();
            if (IsScaled(artwork))
            {
                MaskToAlpha(image);
                image.Rescale(size.x * 2, size.y * 2, wxIMAGE_QUALITY_HIGH);
            }
            const wxBitmap doubled(image, -1, 2.0);
            if (index == -1)
                return AppendBitmap(doubled);
            m_items[index].m_bitmap = doubled;
            return index;
        }
    }

    if (index != -1)
    {
        LoadIfNecessary(m_items[index]);
        return index;
    }

    const int nearest = FindIndexOfNearestSize(size);
    if (nearest != -1)
        return nearest;

    const int largest = FindLargestBitmap();
    if (largest == -1 || !LoadIfNecessary(m_items[largest]))
        return largest;

    const wxBitmap& source = m_items[largest].m_bitmap;
    wxImage image = source.ConvertToImage();
    MaskToAlpha(image);
    const int factor = highResolution ? 2 : 1;
    const int width = static_cast<int>(size.x * factor);
    const int height = static_cast<int>(static_cast<float>(width) / static_cast<float>(source.GetWidth()) *
                                            static_cast<float>(image.GetHeight()) +
                                        0.5f);
    // A request without a usable size (wxDefaultSize, say) cannot be met by
    // rescaling; the largest artwork is the best answer left.
    if (width <= 0 || height <= 0)
        return largest;
    image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    return AppendBitmap(wxBitmap(image, -1, factor));
}

bool wxBitmapBundle::LoadIfNecessary(wxBitmapBundleItem& item)
{
    if (item.m_bitmap.IsOk())
        return true;

    if (item.m_type == wxBitmapBundleItem::TypeArtProvider)
    {
        item.m_bitmap = wxArtProvider::GetBitmap(item.m_resourceName, wxART_OTHER, item.m_size);
        if (!item.m_bitmap.IsOk())
            return false;
        item.m_size = wxSize(HiDPI::GetScaledBitmapWidth(item.m_bitmap), HiDPI::GetScaledBitmapHeight(item.m_bitmap));
        return true;
    }

    if (item.m_type == wxBitmapBundleItem::TypePNGData && item.m_data && item.m_dataLength > 0)
    {
        // Decoded with a handler of its own so that the bundle does not rely
        // on the application's registered handlers; bad data is not reported.
        wxLogNull noLog;
        wxMemoryInputStream stream(item.m_data, item.m_dataLength);
        wxPNGHandler handler;
        wxImage image;
        if (handler.LoadFile(&image, stream, false) && image.IsOk())
            item.m_bitmap = wxBitmap(image, -1, 1.0);
        return item.m_bitmap.IsOk();
    }

    return false;
}

void wxBitmapBundle::Sort()
{
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const wxBitmapBundleItem& a, const wxBitmapBundleItem& b) { return a.m_size.x < b.m_size.x; });
}

void wxBitmapBundle::Copy(const wxBitmapBundle& other)
{
    m_items = other.m_items;
    m_name = other.m_name;
}

} // namespace tavolux
