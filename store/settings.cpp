// Loading the settings from sys_config, and the first-run count.
#include "store/settings.h"

#include "store/db.h"
#include "store/store.h"

void Fn_Conf_Set(Db& db) {
  // The settings come first, so they are in place even when the first-run
  // fetch fails or takes long.
  Row row = db.query_one(" select int_value from sys_config where item = 'filesize_min' ; ");
  store.filesize_min = row.empty() ? 0 : as_int(row[0]);

  row = db.query_one(" select str_value from sys_config where item = 'purge_dir' ; ");
  if (!row.empty() && is_text(row[0])) store.purge_dir = as_text(row[0]);
  else store.purge_dir.reset();

  if (store.DevMode == 1) return;
  // Only the marker row's presence counts, not its value. Until one fetch
  // succeeds, every load tries again.
  row = db.query_one(" select str_value from sys_config where item = 'DB_Initialed_Counter' ; ");
  if (!row.empty()) return;
  if (Fn_OpenCounter(store.CounterURL_DB_Initial) == "Done") {
    db.execute("insert into sys_config (item, int_value) values ('DB_Initialed_Counter', '1');");
    db.commit();
  }
}
