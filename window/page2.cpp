// Page builder (to be written).
#include "window/pages.h"

void Page2_Build() {}
