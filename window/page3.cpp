// Page builder (to be written).
#include "window/pages.h"

void Page3_Folders_Build() {}
void Page3_Files_Build() {}
