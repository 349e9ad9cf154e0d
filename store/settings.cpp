// Loading the settings from sys_config, and the first-run count.
#include "store/settings.h"

#include "counter/counter.h"
#include "store/db.h"
#include "store/store.h"

namespace store {

void load_settings(Db& db) {
  // The settings come first; the first-run fetch runs in the background.
  Row row = db.query_one(" select int_value from sys_config where item = 'filesize_min' ; ");
  store::state.filesize_min = row.empty() ? 0 : as_int(row[0]);

  row = db.query_one(" select str_value from sys_config where item = 'purge_dir' ; ");
  if (!row.empty() && is_text(row[0])) store::state.purge_dir = as_text(row[0]);
  else store::state.purge_dir.reset();

  counter::start_first_run_fetch(db);
}

}  // namespace store
