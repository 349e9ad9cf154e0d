// Loading the settings from sys_config, and the first-run count.
#include "store/settings.h"

#include "store/counter.h"
#include "store/db.h"
#include "store/store.h"

void Fn_Conf_Set(Db& db) {
  // The settings come first; the first-run fetch runs in the background.
  Row row = db.query_one(" select int_value from sys_config where item = 'filesize_min' ; ");
  store.filesize_min = row.empty() ? 0 : as_int(row[0]);

  row = db.query_one(" select str_value from sys_config where item = 'purge_dir' ; ");
  if (!row.empty() && is_text(row[0])) store.purge_dir = as_text(row[0]);
  else store.purge_dir.reset();

  Fn_Counter_First_Run_Start(db);
}
