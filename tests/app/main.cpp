/*
 * Registers the application object without wx's own main and hands argc and argv to the shared
 * test runner.
 */
#include "app/tavolux.h"
#include "support/testmain.h"

wxIMPLEMENT_APP_NO_MAIN(tvApp);

int main(int argc, char** argv)
{
    return tvRunTests(argc, argv);
}
