// The refusal box of the one-writer guard.
#include "ui/writer_busy_box.h"

#include "store/writer_guard.h"
#include "ui/tk/tk.h"

namespace ui {

std::string busy_reason(const std::string& action) { return "其他操作正在进行，请在其完成后再" + action + "。"; }

bool refused_while_busy(const store::WriterGuard& guard, const std::string& reason) {
  if (guard.acquired()) return false;
  tk::showwarning("操作进行中", reason);
  return true;
}

}  // namespace ui
