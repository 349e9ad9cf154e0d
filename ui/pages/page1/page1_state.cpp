// Page 1 state, one instance for the program.
#include "ui/pages/page1/page1_state.h"

namespace ui {

Page1State page1;

}  // namespace ui
