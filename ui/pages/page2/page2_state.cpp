// Page 2's module-level state.
#include "ui/pages/page2/page2_state.h"

Page2State page2;
