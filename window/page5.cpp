// Page builder (to be written).
#include "window/pages.h"

void Page5_Settings_Build() {}
void Page5_Donate_Build() {}
