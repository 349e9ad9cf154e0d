// Page 5, database maintenance: information, reset and compaction. The reset
// and the compaction rewrite recorded data, so they take the one-writer guard.
#include "ui/pages/page3/page3.h"
#include "ui/pages/page2/page2.h"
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

void Fn_DB_Info() {
  tk::configure(label_Conf_DBInfo, {"-text", settings::database_info_text(app.DB_File)});
  tk::update();
}

void Fn_DB_Reset() {
  // Refused before the question: tables dropped under a running scan or
  // cleanup would leave it working against empty tables.
  store::WriterGuard guard("清空数据库");
  if (!guard.acquired()) {
    Fn_Writer_Busy_Warning("其他操作正在进行，请在其完成后再清空数据库。");
    return;
  }
  if (!tk::askyesno("清空数据库确认", "确定要清空数据库？")) return;
  store::Db& db = store::conn();
  store::drop_tables(db);
  store::create_schema(db);
  // The folder selected on page 2 is no longer marked: forget it as an
  // un-marking does, so the scan button cannot scan it.
  Fn_Page2_Clear_Selection();
  Fn_Refresh_After_Recount();
}

void button_Conf_DBV_click() {
  // Compaction commits first, which would commit another operation's
  // half-done batch, so it waits for that operation to end.
  store::WriterGuard guard("数据库整理压缩");
  if (!guard.acquired()) {
    Fn_Writer_Busy_Warning("其他操作正在进行，请在其完成后再整理压缩数据库。");
    return;
  }
  // One statement that rewrites the whole file: the window keeps drawing.
  const store::StatementRedraw redraw(store::conn(), [] { window_reporter().redraw(); });
  store::vacuum(store::conn());
}
