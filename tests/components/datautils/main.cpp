#include <wx/app.h>

#include "support/testmain.h"

wxIMPLEMENT_APP_NO_MAIN(wxApp);

int main(int argc, char** argv)
{
    return tvRunTests(argc, argv);
}
