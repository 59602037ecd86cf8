#ifndef TAVOLUX_COREMAIN_H
#define TAVOLUX_COREMAIN_H

// Runs the tests of a binary that needs no display and no application
// object: the toolkit's base library is started and file names convert as
// in every program of ours without windows (tvUseFileNameEncoding), HOME
// and the XDG folders point into a fresh temporary folder, log messages go
// to stderr and a toolkit assertion fails the running test. Such a binary's
// main() returns tvRunCoreTests(argc, argv).
int tvRunCoreTests(int argc, char** argv);

#endif
