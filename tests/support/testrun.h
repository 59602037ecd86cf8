#ifndef TAVOLUX_TESTRUN_H
#define TAVOLUX_TESTRUN_H

#include <string>

// What every test binary does before its tests run.

// Points HOME and the XDG folders at a fresh temporary folder, so no test
// reads or writes the user's files. Returns the folder, or an empty string
// when it could not be made.
std::string SetUpTestHome();

// A toolkit assertion fails the running test instead of stopping it.
void FailTestsOnAssert();

// Points the engine at the decoding helper of this build.
void UseBuiltDecodeHelper();

// Whether the command line only asks for the list of tests.
bool ListsTestsOnly(int argc, char** argv);

#endif
