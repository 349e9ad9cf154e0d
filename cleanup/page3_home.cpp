// Page 3 home list (to be written).
#include "cleanup/page3.h"

void treeview_clean_MasterPath_GoHome() {}
