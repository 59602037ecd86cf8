#include "tavolux.h"

wxIMPLEMENT_APP(tvApp);
