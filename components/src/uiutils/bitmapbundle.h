#ifndef TAVOLUX_BITMAPBUNDLE_H
#define TAVOLUX_BITMAPBUNDLE_H

#include <vector>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>
#include <wx/string.h>

class WXDLLIMPEXP_FWD_CORE wxWindow;

// wxWidgets 3.2 has a wxBitmapBundle of its own with a different interface,
// so these classes live in the namespace tavolux: write
// tavolux::wxBitmapBundle, and ::wxBitmapBundle for the toolkit's class. A
// using-declaration at global scope would clash with the toolkit's name; put
// it inside a namespace of your own instead.
namespace tavolux {

// One size of the artwork. A plain value: the bundle keeps copies.
class wxBitmapBundleItem
{
public:
    enum
    {
        TypeBitmap = 1,      // a bitmap supplied directly
        TypeArtProvider = 2, // m_resourceName is an art identifier
        TypePNGData = 5      // m_data holds PNG bytes (not owned)
    };

    wxBitmapBundleItem() = default;
    // Type 1, sized by the bitmap's logical size when the bitmap is valid.
    explicit wxBitmapBundleItem(const wxBitmap& bitmap);
    wxBitmapBundleItem(const wxString& resourceName, int type, const wxSize& size);

    wxSize m_size = wxDefaultSize;
    wxString m_resourceName;
    wxBitmap m_bitmap;
    int m_type = TypeBitmap;
    // Must outlive every load of this item.
    const unsigned char* m_data = nullptr;
    int m_dataLength = 0;
};

using wxBitmapBundleItemArray = std::vector<wxBitmapBundleItem>;

// Several sizes of the same artwork, loaded on first use. Asked for a size,
// it hands out the stored bitmap that fits best on the current display and
// makes a double-resolution or rescaled bitmap when none fits.
class wxBitmapBundle
{
public:
    wxBitmapBundle() = default;
    // Sizes of 0 or below (ints) or wxDefaultSize are skipped. Forms without
    // a resource name use the bundle name for it. Nothing is loaded here.
    wxBitmapBundle(const wxString& name, int type, int size1 = 0, int size2 = 0, int size3 = 0, int size4 = 0,
                   int size5 = 0, int size6 = 0);
    wxBitmapBundle(const wxString& name, const wxString& resourceName, int type, int size1 = 0, int size2 = 0,
                   int size3 = 0, int size4 = 0, int size5 = 0, int size6 = 0);
    // The first size has no default so that (name, type) picks the int form.
    wxBitmapBundle(const wxString& name, int type, const wxSize& size1, const wxSize& size2 = wxDefaultSize,
                   const wxSize& size3 = wxDefaultSize, const wxSize& size4 = wxDefaultSize,
                   const wxSize& size5 = wxDefaultSize, const wxSize& size6 = wxDefaultSize);
    wxBitmapBundle(const wxString& name, const wxString& resourceName, int type, const wxSize& size1,
                   const wxSize& size2 = wxDefaultSize, const wxSize& size3 = wxDefaultSize,
                   const wxSize& size4 = wxDefaultSize, const wxSize& size5 = wxDefaultSize,
                   const wxSize& size6 = wxDefaultSize);

    void Add(const wxString& name, int type, int size1 = 0, int size2 = 0, int size3 = 0, int size4 = 0, int size5 = 0,
             int size6 = 0);
    void Add(const wxString& name, const wxString& resourceName, int type, int size1 = 0, int size2 = 0, int size3 = 0,
             int size4 = 0, int size5 = 0, int size6 = 0);
    void Add(const wxString& name, int type, const wxSize& size1, const wxSize& size2 = wxDefaultSize,
             const wxSize& size3 = wxDefaultSize, const wxSize& size4 = wxDefaultSize,
             const wxSize& size5 = wxDefaultSize, const wxSize& size6 = wxDefaultSize);
    void Add(const wxString& name, const wxString& resourceName, int type, const wxSize& size1,
             const wxSize& size2 = wxDefaultSize, const wxSize& size3 = wxDefaultSize,
             const wxSize& size4 = wxDefaultSize, const wxSize& size5 = wxDefaultSize,
             const wxSize& size6 = wxDefaultSize);

    void AddBitmap(const wxBitmapBundleItem& item);
    void AddBitmap(const wxBitmap& bitmap);

    int GetCount() const { return static_cast<int>(m_items.size()); }
    const wxString& GetName() const { return m_name; }
    const wxBitmapBundleItemArray& GetItems() const { return m_items; }

    // Null when the bundle is empty; otherwise item 0's bitmap, loaded.
    const wxBitmap* GetFirstBitmap();
    // The item's bitmap, loaded if need be; invalid for a bad index.
    const wxBitmap& GetBitmap(int index);
    // The best bitmap for size (passed through HiDPI::Scale for window);
    // invalid when the bundle is empty or nothing loads.
    wxBitmap GetBitmap(const wxSize& size, const wxWindow* window = nullptr);
    wxIcon GetIcon(const wxSize& size, const wxWindow* window = nullptr);

    // The first item of the requested width; heights are not compared.
    int FindBitmap(const wxSize& size) const;
    // The first item of the greatest width; -1 when empty.
    int FindLargestBitmap() const;
    // HiDPI::FindNearestWidths over the item widths, answering item indices
    // (the first item of a width) and -1 for a missing side.
    bool FindNearestBitmaps(int width, int& lowerIndex, int& lowerPercent, int& higherIndex, int& higherPercent) const;
    // The item HiDPI::FindNearestSize would choose, or -1 where it keeps the
    // requested size.
    int FindIndexOfNearestSize(const wxSize& size) const;
    // The index of the item to use for size, after replacing or appending a
    // double-resolution or rescaled bitmap if none fits; -1 when empty.
    int FindOrCreateBitmapIndex(const wxSize& size);

    // Makes item's bitmap valid if its type allows; returns whether it is.
    static bool LoadIfNecessary(wxBitmapBundleItem& item);

    // Smallest width first; items of equal width keep their order.
    void Sort();
    void Copy(const wxBitmapBundle& other);

private:
    void AddSized(const wxString& resourceName, int type, const wxSize& size);
    int AppendBitmap(const wxBitmap& bitmap);

    wxBitmapBundleItemArray m_items;
    wxString m_name;
};

} // namespace tavolux

#endif
