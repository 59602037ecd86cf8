#ifndef TAVOLUX_CONVERTFOLDER_H
#define TAVOLUX_CONVERTFOLDER_H

class tvImageWindow;

// Converts every picture in the workspace's selected folder (or the folder
// of its selected file) with the workspace's options, in the background
// behind a progress dialog that can stop it; then tells the user what
// could not be converted and why, and shows the new files in the tree.
// False when nothing was started.
bool apConvertFolder(tvImageWindow* workspace);

#endif
