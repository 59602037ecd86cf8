#include "app/tavolux.h"

wxIMPLEMENT_APP(tvApp);
