// Page 1 state, one instance for the program.
#include "scan/page1_state.h"

Page1State page1;
