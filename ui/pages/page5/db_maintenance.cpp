// Page 5, database maintenance: information, reset and compaction. The reset
// and the compaction rewrite recorded data, so they take the one-writer guard.
#include "ui/pages/page5/page5.h"
#include "ui/pages/page5/page5_widgets.h"
#include "ui/pages/refresh.h"
#include "settings/conf.h"
#include "store/db.h"
#include "store/schema.h"
#include "store/store.h"
#include "store/writer_guard.h"
#include "ui/status_log.h"
#include "ui/writer_busy_box.h"
#include "ui/tk/tk.h"
#include "ui/app.h"

namespace ui {

void show_db_info() {
  tk::configure(db_info_caption, {"-text", Fn_DB_Info_Text(app.db_file)});
  tk::update();
}

void on_db_reset_pressed() {
  // Refused before the question: tables dropped under a running scan or
  // cleanup would leave it working against empty tables.
  WriterGuard guard("清空数据库");
  if (refused_while_busy(guard, busy_reason("清空数据库"))) return;
  if (!tk::askyesno("清空数据库确认", "确定要清空数据库？")) return;
  Db& db = conn();
  Fn_DB_DropTable(db);
  Fn_DB_Initial(db);
  refresh_after_reset();
}

void on_compact_pressed() {
  // Compaction commits first, which would commit another operation's
  // half-done batch, so it waits for that operation to end.
  WriterGuard guard("数据库整理压缩");
  if (refused_while_busy(guard, busy_reason("整理压缩数据库"))) return;
  // One statement that rewrites the whole file: the window keeps drawing.
  const StatementRedraw redraw(conn(), [] { window_reporter().redraw(); });
  Fn_DB_VACUUM(conn());
}

}  // namespace ui
