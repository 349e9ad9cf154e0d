// TwinSweep: finds duplicate files in marked folders and helps remove them.
#include "ui/app.h"

int main(int argc, char** argv) { return ui::twinsweep_main(argc, argv); }
