// Start-up sequence (to be written).
#include "window/app.h"
#include "window/layout.h"

App app;
Fonts fonts;

int Fn_Startup(int, char**) { return 1; }
int twinsweep_main(int argc, char** argv) { return Fn_Startup(argc, argv); }
