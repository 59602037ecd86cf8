/*
 * Keeps global scaling settings in static members and derives from them both the display scale and
 * the bitmap size to use. DisplayScale is the single source for the two scale getters, which
 * differ only in whether sm_scaleEmulation is applied. The FindNearest functions choose among
 * available bitmap widths by their distance from the request in percent, steered by
 * sm_bitmapScaleMode, sm_bitmapScaleThreshold and sm_bitmapChooseSmaller. The free
 * wxBitmapGetScaled functions forward to the class.
 */
#include "uiutils/hidpi.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/math.h>
#include <wx/window.h>

bool HiDPI::sm_useScaling = true;
int HiDPI::sm_retinaBitmapMode = 0;
double HiDPI::sm_scaleEmulation = 1.0;
int HiDPI::sm_bitmapScaleMode = 1;
int HiDPI::sm_bitmapScaleThreshold = 25;
bool HiDPI::sm_bitmapChooseSmaller = false;
bool HiDPI::sm_hiDPIModeWindows = false;
bool HiDPI::sm_hqArtwork = false;

int HiDPI::Scale(int value, const wxWindow*)
{
    // Rounding an int held as a double gives it back unchanged, and the window is ignored.
    return wxRound(static_cast<double>(value));
}

wxSize HiDPI::Scale(const wxSize& size, const wxWindow* window)
{
    if (size == wxDefaultSize)
        return size;
    return wxSize(Scale(size.x, window), Scale(size.y, window));
}

double HiDPI::GetContentScaleFactorXY(const wxWindow*)
{
    return 1.0;
}

double HiDPI::DisplayScale(const wxWindow* window, double emulation)
{
    // Checks run in order: scaling off gives 1, then retina mode 1 forces 1 and mode 2 forces 2,
    // all before any window is asked.
    if (!sm_useScaling)
        return 1.0;
    if (sm_retinaBitmapMode == 1)
        return 1.0;
    if (sm_retinaBitmapMode == 2)
        return 2.0;
    // With no window, the app's top window stands in; an emulation of 1.5 on a window with factor
    // 2 gives 3.
    if (window)
        return window->GetContentScaleFactor() * emulation;
    if (wxTheApp && wxTheApp->GetTopWindow())
        return wxTheApp->GetTopWindow()->GetContentScaleFactor() * emulation;
    // The screen's own factor is taken as it is, without emulation.
    return OSXGetContentScaleFactor();
}

double HiDPI::GetContentScaleFactor(const wxWindow* window)
{
    return DisplayScale(window, sm_scaleEmulation);
}

double HiDPI::GetBitmapScale(const wxWindow* window)
{
    return DisplayScale(window, 1.0);
}

double HiDPI::OSXGetContentScaleFactor()
{
    return wxDisplay().GetScaleFactor();
}

int HiDPI::ScaleHtmlDimension(int value, const wxWindow*)
{
    // An emulation of 1.5 turns 100 into 150; without emulation HTML sizes stay as given, whatever
    // the display factor.
    if (Emulating())
        return wxRound(value * sm_scaleEmulation);
    return value;
}

int HiDPI::GetScaledBitmapWidth(const wxBitmap& bitmap)
{
    return static_cast<int>(bitmap.GetLogicalWidth());
}

int HiDPI::GetScaledBitmapHeight(const wxBitmap& bitmap)
{
    return static_cast<int>(bitmap.GetLogicalHeight());
}

bool HiDPI::FindNearestWidths(const wxArrayInt& widths, int requested, int& lower, int& lowerPercent, int& higher,
                              int& higherPercent)
{
    lower = higher = -1;
    lowerPercent = higherPercent = 0;
    // A zero request is refused because the percentages divide by it.
    if (requested == 0 || widths.IsEmpty())
        return false;

    for (int width : widths)
    {
        // A width equal to the request qualifies on both sides, each at 0 percent.
        if (width <= requested && (lower == -1 || width > lower))
        {
            lower = width;
            // Example: a request of 20 with widths 16 and 24 gives lower 16 at 20 percent and
            // higher 24 at 20 percent.
            lowerPercent = wxRound((requested - width) * 100.0 / requested);
        }
        if (width >= requested && (higher == -1 || width < higher))
        {
            higher = width;
            higherPercent = wxRound((width - requested) * 100.0 / requested);
        }
    }
    return lower != -1 || higher != -1;
}

wxSize HiDPI::FindNearestSize(const wxSize& size, const wxArrayInt& widths)
{
    const int width = FindNearestWidth(size, widths);
    return width == -1 ? size : wxSize(width, width);
}

int HiDPI::FindNearestWidth(const wxSize& size, const wxArrayInt& widths)
{
    const int mode = sm_bitmapScaleMode;
    const int threshold = sm_bitmapScaleThreshold;
    int lower, lowerPercent, higher, higherPercent;

    // Mode 0 turns the choice off, so the request is kept.
    if (mode == 0 || !FindNearestWidths(widths, size.x, lower, lowerPercent, higher, higherPercent))
        return -1;

    // Mode 1 takes a neighbour however far away it is.
    auto tooFar = [&](int percent) {
        return percent > threshold && mode != 1;
    };

    // With widths on one side only, that width is taken unless too far: a request of 200 against
    // standard widths leaves 128 at 36 percent, over a threshold of 25.
    if (lower == -1 || higher == -1)
    {
        const int only = lower != -1 ? lower : higher;
        const int percent = lower != -1 ? lowerPercent : higherPercent;
        return tooFar(percent) ? -1 : only;
    }

    // A tie, such as 20 between 16 and 24, is settled by sm_bitmapChooseSmaller; an exact match
    // also lands here, with both sides at 0 percent.
    if (lowerPercent == higherPercent)
    {
        if (tooFar(lowerPercent))
            return -1;
        return sm_bitmapChooseSmaller ? lower : higher;
    }

    // Mode 1 never compares distances and takes the preferred side even when the other is nearer.
    if (mode == 1)
        return sm_bitmapChooseSmaller ? lower : higher;

    const bool lowerIsNearer = lowerPercent < higherPercent;
    const int nearer = lowerIsNearer ? lower : higher;
    const int nearerPercent = lowerIsNearer ? lowerPercent : higherPercent;
    // Example: a request of 90 against standard widths gives 64 at 29 percent and 128 at 42
    // percent. Mode 2 takes 64 at any distance; other modes refuse it because 29 exceeds a
    // threshold of 25.
    if (mode != 2 && nearerPercent > threshold)
        return -1;
    return nearer;
}

wxSize HiDPI::FindNearestStandardSize(const wxSize& size)
{
    wxArrayInt widths;
    for (int width : {16, 24, 32, 48, 64, 128})
        widths.Add(width);
    return FindNearestSize(size, widths);
}

wxString HiDPI::MakeScaledBitmapName(const wxString& name, const wxBitmap& bitmap)
{
    // A logical width equal to the pixel width means scale 1, so the name stays as it is.
    if (GetScaledBitmapWidth(bitmap) == bitmap.GetWidth())
        return name;

    // The marker goes before the extension of the file name itself, so dots
    // earlier in the name or in a folder stay where they are.
    const size_t separator = name.find_last_of(wxFileName::GetPathSeparators());
    const size_t dot = name.rfind('.');
    // With no extension in the last path part, the marker is appended, so dir.v/open becomes
    // dir.v/open@2x.
    if (dot == wxString::npos || (separator != wxString::npos && dot < separator))
        return name + wxS("@2x");
    return name.substr(0, dot) + wxS("@2x") + name.substr(dot);
}

bool HiDPI::BenefitsFromBitmapScaling(const wxWindow* window, double scale)
{
    const double displayScale = GetBitmapScale(window);
    if (displayScale <= 1.0)
        return false;
    // Scale 2 pays off on displays above 1.9, and larger scales need the display to reach them, so
    // 3 on a 2.5 display gives false. Scales below 2 always give false.
    return (scale == 2.0 && displayScale > 1.9) || (scale > 2.0 && displayScale >= scale);
}

int wxBitmapGetScaledWidth(const wxBitmap& bitmap)
{
    return HiDPI::GetScaledBitmapWidth(bitmap);
}

int wxBitmapGetScaledHeight(const wxBitmap& bitmap)
{
    return HiDPI::GetScaledBitmapHeight(bitmap);
}

wxSize wxBitmapGetScaledSize(const wxBitmap& bitmap)
{
    return wxSize(wxBitmapGetScaledWidth(bitmap), wxBitmapGetScaledHeight(bitmap));
}
