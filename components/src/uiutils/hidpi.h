#ifndef TAVOLUX_HIDPI_H
#define TAVOLUX_HIDPI_H

#include <wx/bitmap.h>
#include <wx/dynarray.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class WXDLLIMPEXP_FWD_CORE wxWindow;

// Scaling of layout dimensions and choice of bitmap sizes for high-resolution
// displays. On this desktop layout coordinates are logical, so Scale keeps
// values as they are and only bitmap choice looks at the display.
class HiDPI
{
public:
    static int Scale(int value, const wxWindow* window = nullptr);
    static wxSize Scale(const wxSize& size, const wxWindow* window = nullptr);

    static double GetContentScaleFactorXY(const wxWindow* window = nullptr);
    // The display scale with the emulation factor applied.
    static double GetContentScaleFactor(const wxWindow* window = nullptr);
    // The display scale without emulation.
    static double GetBitmapScale(const wxWindow* window = nullptr);
    static double OSXGetContentScaleFactor();

    static bool UsingScaling() { return sm_useScaling; }
    static int GetRetinaBitmapMode() { return sm_retinaBitmapMode; }
    static double GetScaleEmulation() { return sm_scaleEmulation; }
    static int GetBitmapScaleMode() { return sm_bitmapScaleMode; }
    static int GetBitmapScaleThreshold() { return sm_bitmapScaleThreshold; }
    static bool GetBitmapChooseSmaller() { return sm_bitmapChooseSmaller; }

    static void SetWindowsHiDPIMode(bool mode) { sm_hiDPIModeWindows = mode; }
    static void SetHQArtwork(bool hq) { sm_hqArtwork = hq; }

    static bool Emulating() { return sm_scaleEmulation != 1.0; }
    static int ScaleHtmlDimension(int value, const wxWindow* window = nullptr);

    static int GetScaledBitmapWidth(const wxBitmap& bitmap);
    static int GetScaledBitmapHeight(const wxBitmap& bitmap);
    static bool HasScaledBitmapSupport() { return true; }

    // Finds the nearest available widths at or below (lower) and at or above
    // (higher) the requested width, with their distances in percent of the
    // request; -1 marks a side with none. False when neither side has one.
    static bool FindNearestWidths(const wxArrayInt& widths, int requested, int& lower, int& lowerPercent, int& higher,
                                  int& higherPercent);
    // A square size from widths chosen by the scale-mode rules, or the
    // requested size itself when no width qualifies.
    static wxSize FindNearestSize(const wxSize& size, const wxArrayInt& widths);
    // The width FindNearestSize would choose, or -1 where it keeps the request.
    static int FindNearestWidth(const wxSize& size, const wxArrayInt& widths);
    static wxSize FindNearestStandardSize(const wxSize& size);

    // open.png becomes open@2x.png for a bitmap whose scale is not 1.
    static wxString MakeScaledBitmapName(const wxString& name, const wxBitmap& bitmap);
    static bool BenefitsFromBitmapScaling(const wxWindow* window, double scale);

    static bool sm_useScaling;
    static int sm_retinaBitmapMode;
    static double sm_scaleEmulation;
    static int sm_bitmapScaleMode;
    static int sm_bitmapScaleThreshold;
    static bool sm_bitmapChooseSmaller;
    static bool sm_hiDPIModeWindows;
    static bool sm_hqArtwork;

private:
    static double DisplayScale(const wxWindow* window, double emulation);
};

int wxBitmapGetScaledWidth(const wxBitmap& bitmap);
int wxBitmapGetScaledHeight(const wxBitmap& bitmap);
wxSize wxBitmapGetScaledSize(const wxBitmap& bitmap);

#endif
