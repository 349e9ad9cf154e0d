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
  tk::configure(db_info_caption, {"-text", settings::database_info_text(app.db_file)});
  tk::update();
}

void on_db_reset_pressed() {
  // Refused before the question: tables dropped under a running scan or
  // cleanup would leave it working against empty tables.
  store::WriterGuard guard("清空数据库");
  if (refused_while_busy(guard, busy_reason("清空数据库"))) return;
  if (!tk::askyesno("清空数据库确认", "确定要清空数据库？")) return;
  store::Db& db = store::conn();
  store::drop_tables(db);
  store::create_schema(db);
  refresh_after_reset();
}

void on_compact_pressed() {
  // Compaction commits first, which would commit another operation's
  // half-done batch, so it waits for that operation to end.
  store::WriterGuard guard("数据库整理压缩");
  if (refused_while_busy(guard, busy_reason("整理压缩数据库"))) return;
  // One statement that rewrites the whole file, on a connection of its
  // own: the window keeps answering, and the other writers are refused by
  // the guard meanwhile. A close of the window interrupts it; the file is
  // then left as it was. The statements this connection runs around it
  // redraw only.
  const store::StatementRedraw redraw(store::conn(), [] { window_reporter().redraw(); });
  store::vacuum(store::conn(), [] { window_reporter().keep_alive(); });
}

}  // namespace ui
