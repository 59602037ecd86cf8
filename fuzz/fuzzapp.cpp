// The program's application class as the toolkit's application object,
// created (without running OnInit) when tvFuzzStartToolkit starts the toolkit.
#include "tavolux.h"

wxIMPLEMENT_APP_NO_MAIN(tvApp);
