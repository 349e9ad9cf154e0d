// Page 5, donation: opens the payment page with the desktop's default action.
#include "platform/platform.h"
#include "ui/pages/page5/page5.h"
#include "store/store.h"

namespace ui {

void on_paypal_pressed() {
  // Detached and not waited for; whether a browser started is not shown.
  platform::open_with_desktop(store::state.url_paypal);
}

}  // namespace ui
