// Page 5 handlers (to be written).
#include "settings/page5.h"

void Fn_DB_Info() {}
