// Page builder (to be written).
#include "window/pages.h"

void Page1_Build() {}
