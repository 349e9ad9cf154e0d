// Page 5's module-level state.
#include "ui/pages/page5/page5_state.h"

namespace ui {

Page5State page5;

}  // namespace ui
