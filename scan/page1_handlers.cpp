// Page 1 handlers (to be written).
#include "scan/page1.h"

void Listbox_dir_reload(const std::string&) {}
void Listbox_Content_reload(const std::string&) {}
