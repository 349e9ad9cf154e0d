// TwinSweep: finds duplicate files in marked folders and helps remove them.
#include "window/app.h"

int main(int argc, char** argv) { return twinsweep_main(argc, argv); }
