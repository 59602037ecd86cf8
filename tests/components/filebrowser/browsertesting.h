// Test doubles shared by the browser, preview and dialog tests.
#ifndef TAVOLUX_BROWSERTESTING_H
#define TAVOLUX_BROWSERTESTING_H

#include <ostream>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "filebrowser/browser.h"
#include "filebrowser/browsercache.h"
#include "filebrowser/browserplugin.h"

inline void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
}

inline wxColour FaceColour()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}

inline wxColour TextColour()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
}

inline wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Whether every pixel of the image is the given colour.
inline bool AllPixels(const wxImage& image, const wxColour& colour)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (PixelAt(image, x, y) != colour)
                return false;
    return true;
}

// A cache entry that counts live instances, so tests see what got deleted.
class TestItem : public wxFileBrowserCacheItem
{
public:
    explicit TestItem(const wxString& filename)
    {
        SetFilename(filename);
        ++s_alive;
    }
    ~TestItem() override { --s_alive; }

    static inline int s_alive = 0;
};

// One call a plug-in received: "<tag>:<callback>", the path, the position.
struct PluginCall
{
    std::string what;
    wxString path;
    wxPoint pos;

    bool operator==(const PluginCall& other) const
    {
        return what == other.what && path == other.path && pos == other.pos;
    }
};

inline void PrintTo(const PluginCall& call, std::ostream* out)
{
    *out << call.what << "(" << call.path.utf8_string() << ", " << call.pos.x << "," << call.pos.y << ")";
}

// A plug-in for files whose names end with a suffix. It records every call
// but RecogniseFileType, fills the preview with a colour, and can make or
// replace cache items, fail to render, or draw the name strip itself.
class RecordingPlugin : public wxFileBrowserPlugin
{
public:
    enum class Cache
    {
        None,            // leaves the item alone
        CreateIfMissing, // makes an item only when given none
        AlwaysNew        // replaces whatever it was given
    };

    RecordingPlugin(std::vector<PluginCall>* log, const std::string& tag, const wxString& suffix)
        : m_log(log), m_tag(tag), m_suffix(suffix)
    {}

    Cache cacheMode = Cache::None;
    bool renderResult = true;
    // Fills the preview with fill, or leaves it as given when false.
    bool paint = true;
    wxColour fill = *wxRED;
    // -1: the base drawing; 0/1: draw nothing and return false/true.
    int drawFilenameResult = -1;

    // What RenderPreview found in the item pointer on each call.
    std::vector<wxFileBrowserCacheItem*> itemsGiven;
    // The rectangle RenderPreview was last given.
    wxRect renderRect;
    // The name and rectangle DrawFilename was last given.
    wxString drawnName;
    wxRect drawnRect;

    bool RecogniseFileType(wxFileBrowserWindow*, const wxString& filename) const override
    {
        return filename.EndsWith(m_suffix);
    }

    bool RenderPreview(wxFileBrowserWindow*, const wxString& filename, wxDC& dc, const wxRect& rect,
                       wxFileBrowserCacheItem** item) override
    {
        Record("RenderPreview", filename);
        itemsGiven.push_back(item ? *item : nullptr);
        renderRect = rect;
        if (paint)
        {
            // The whole bitmap is the rectangle; clearing leaves no soft edges.
            dc.SetBackground(wxBrush(fill));
            dc.Clear();
        }
        if (item && (cacheMode == Cache::AlwaysNew || (cacheMode == Cache::CreateIfMissing && !*item)))
            *item = new TestItem(filename);
        return renderResult;
    }

    bool DrawFilename(wxFileBrowserWindow* browser, const wxString& filename, wxDC& dc, const wxRect& rect) override
    {
        drawnName = filename;
        drawnRect = rect;
        if (drawFilenameResult < 0)
            return wxFileBrowserPlugin::DrawFilename(browser, filename, dc, rect);
        return drawFilenameResult != 0;
    }

    bool OnSelectFile(wxFileBrowserWindow*, const wxString& filename) override
    {
        return Record("OnSelectFile", filename);
    }
    bool OnDeselectFile(wxFileBrowserWindow*, const wxString& filename) override
    {
        return Record("OnDeselectFile", filename);
    }
    bool OnLeftClickPreview(wxFileBrowserWindow*, const wxString& filename, const wxPoint& pos) override
    {
        return Record("OnLeftClickPreview", filename, pos);
    }
    bool OnDLeftClickPreview(wxFileBrowserWindow*, const wxString& filename, const wxPoint& pos) override
    {
        return Record("OnDLeftClickPreview", filename, pos);
    }
    bool OnRightClickPreview(wxFileBrowserWindow*, const wxString& filename, const wxPoint& pos) override
    {
        return Record("OnRightClickPreview", filename, pos);
    }
    bool OnActivate(wxFileBrowserWindow*, const wxString& filename) override { return Record("OnActivate", filename); }

    std::string Tagged(const char* what) const { return m_tag + ":" + what; }

private:
    bool Record(const char* what, const wxString& path, const wxPoint& pos = wxPoint())
    {
        m_log->push_back({Tagged(what), path, pos});
        return true;
    }

    std::vector<PluginCall>* m_log;
    std::string m_tag;
    wxString m_suffix;
};

// What a selection-changed notification carried.
struct Notification
{
    int id;
    bool isDir;
    wxString path;
    wxFileBrowserCacheItem* item;
    wxObject* eventObject;
};

// A frame holding nothing but what the test puts in it; destroyed with the
// test.
class TestFrame
{
public:
    TestFrame() : frame(new wxFrame(nullptr, wxID_ANY, wxS("browser test"), wxPoint(20, 20), wxSize(700, 500))) {}
    ~TestFrame() { delete frame; }
    TestFrame(const TestFrame&) = delete;
    TestFrame& operator=(const TestFrame&) = delete;

    wxFrame* frame;
};

#endif
