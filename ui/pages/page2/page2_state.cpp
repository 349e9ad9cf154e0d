// Page 2's module-level state.
#include "ui/pages/page2/page2_state.h"

namespace ui {

Page2State page2;

}  // namespace ui
