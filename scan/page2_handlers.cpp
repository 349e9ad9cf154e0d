// Page 2 handlers (to be written).
#include "scan/page2.h"

void DBMark_reload() {}
void Fn_Page2_Clear_Selection() {}
