// The refusal box of the one-writer guard.
#include "ui/writer_busy_box.h"

#include "ui/tk/tk.h"

void Fn_Writer_Busy_Warning(const std::string& reason) { tk::showwarning("操作进行中", reason); }
