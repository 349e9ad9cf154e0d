// The refresh of pages 2 and 3 after the recorded counts changed.
#include "ui/pages/refresh.h"

#include "ui/pages/page2/page2.h"
#include "ui/pages/page3/page3.h"

void Fn_Refresh_After_Recount() {
  DBMark_reload();
  treeview_clean_MasterPath_GoHome();
}
