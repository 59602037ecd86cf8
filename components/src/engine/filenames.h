#ifndef TAVOLUX_ENGINE_FILENAMES_H
#define TAVOLUX_ENGINE_FILENAMES_H

// Programs with windows get their file-name conversion from the toolkit's
// start-up: names are UTF-8 (or what G_FILENAME_ENCODING names), and bytes
// that are not valid in it are kept as they are, so every name on disk
// round-trips. A program without windows (a command-line tool, a test of
// the engine) calls this once at start-up to convert names the same way;
// otherwise names beyond ASCII would depend on the C library's locale.
void tvUseFileNameEncoding();

#endif
