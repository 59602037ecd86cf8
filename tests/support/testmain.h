#ifndef TAVOLUX_TESTMAIN_H
#define TAVOLUX_TESTMAIN_H

// Runs the tests of one binary inside a real application object.
//
// Before the toolkit starts, HOME and the XDG folders point into a fresh
// temporary folder, so no test reads or writes the user's files. Without a
// display the binary restarts itself under a virtual X server
// with a window manager (scripts/with-display). Log messages go to
// stderr, a toolkit assertion fails the running test, and a modal dialog
// that no wxTEST_DIALOG expects fails the test and is cancelled instead of
// waiting for a user.
//
// Each test binary's main() declares its application class with
// wxIMPLEMENT_APP_NO_MAIN and returns tvRunTests(argc, argv).
int tvRunTests(int argc, char** argv);

#endif
