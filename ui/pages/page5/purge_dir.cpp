// Page 5, archive folder: the folder chooser, the save button with its
// settings reload, and the two captions.
#include "platform/platform.h"
#include "ui/pages/page5/page5.h"
#include "ui/pages/page5/page5_state.h"
#include "ui/pages/page5/page5_widgets.h"
#include "settings/conf.h"
#include "store/reporter.h"
#include "ui/status_log.h"
#include "store/settings.h"
#include "store/store.h"
#include "ui/tk/tk.h"

namespace ui {

void show_archive_dir() {
  tk::configure(archive_dir_caption,
                {"-text", "用于归档重复文件，以便手动清理。 已设置目录：" +
                              (store::state.purge_dir ? *store::state.purge_dir : std::string("未设置"))});
  tk::update();
}

void on_archive_choose_pressed() {
  // Only a folder that exists: every archive into a typed name that names
  // none would fail. (The Windows chooser offers existing folders only.)
  const std::string answer = tk::askdirectory({"-mustexist", 1});
  // A cancelled chooser answers "": that means no choice, not the working
  // folder that the real path of "" would name. An answer that is no folder
  // (gone since it was chosen) is no choice either.
  page5.purge_dir_new = answer.empty() || !platform::is_dir(answer) ? std::string() : platform::real_path(answer);
  tk::configure(archive_new_caption, {"-text", "新选择目录：" + page5.purge_dir_new});
  tk::update();
}

void on_archive_save_pressed() {
  store::Db& db = store::conn();
  const std::string outcome =
      settings::store_archive_dir(db, window_reporter(), store::state.purge_dir, page5.purge_dir_new);
  // Whatever the outcome: reload the settings (which also starts the
  // first-run fetch in the background while its marker is missing) and show the folder in force.
  store::load_settings(db);
  show_archive_dir();
  tk::configure(archive_new_caption, {"-text", "新选择目录：" + page5.purge_dir_new + " - " + outcome});
  tk::update();
  page5.purge_dir_new.clear();
}

}  // namespace ui
