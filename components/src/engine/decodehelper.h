#ifndef TAVOLUX_ENGINE_DECODEHELPER_H
#define TAVOLUX_ENGINE_DECODEHELPER_H

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include "engine/taskcontrol.h"

// Decoding in a process of its own. The loaders libvips itself does not
// trust (SVG, JPEG XL) run only in tavolux-decode, a small program of ours
// beside the main one, under limits of memory and time: a decoder that
// crashes, loops or swallows memory takes only that process with it. It
// hands back the finished picture (reduced, for a preview), never more
// pixels than asked for.

// Where the helper program is; by default "tavolux-decode" in the folder of
// the running program. Programs and tests that live elsewhere set it.
void tvSetDecodeHelperPath(const wxString& path);
wxString tvGetDecodeHelperPath();

// As tvVipsDecode and tvVipsDecodeReduced (box of 0x0: the whole picture),
// in the helper. False when the helper cannot be started, fails, or gives
// back anything but a picture of the size it should have; a cancelled task
// stops the helper at once.
bool tvDecodeInHelper(const wxString& path, int type, std::uint64_t maxPixels, const wxSize& box, wxImage& image,
                      wxSize& upright, const tvTaskStage& stage = tvTaskStage());

// The helper's side: decodes as asked on its command line and writes the
// picture to standard output. Returns the helper's exit status.
int tvRunDecodeHelper(int argc, char** argv);

#endif
