// Page 5, minimum file size: the set button with its recount and refresh
// sequence, the quick-set buttons and the current-value caption.
#include <optional>
#include <string>

#include "scan/scan_run.h"
#include "ui/pages/page5/page5.h"
#include "ui/pages/page5/page5_widgets.h"
#include "ui/pages/refresh.h"
#include "settings/conf.h"
#include "store/db.h"
#include "store/format.h"
#include "store/path_stat.h"
#include "store/reporter.h"
#include "ui/status_log.h"
#include "store/store.h"
#include "store/writer_guard.h"
#include "ui/writer_busy_box.h"
#include "ui/tk/tk.h"
#include "ui/widget_state.h"

namespace ui {

void show_min_size() {
  tk::configure(min_size_caption,
                {"-text", "原设值：" + store::size_with_unit(store::Value{store::state.filesize_min}) +
                              "。设值后，将重新统计重复文件数据，请留意状态栏。（扫描时无法更改）"});
  tk::update();
}

void on_min_size_pressed() {
  store::Reporter& reporter = window_reporter();
  // A refusal or a failing step puts the set button and the entry back into
  // their idle state, keeping what the user typed; the normal way out writes
  // the outcome word itself.
  DisabledWidgets idle({min_size_button, min_size_text});

  const std::string minset = tk::text_get(min_size_text);
  const settings::MinSizeInput in = settings::parse_min_size(minset);
  std::string outstr;
  std::optional<store::WriterGuard> guard;
  if (in.kind == settings::MinSizeInput::not_digits) {
    reporter.status(settings::kSizeStatusNotDigits);
    outstr = settings::kSizeWordNotDigits;
  } else if (in.kind == settings::MinSizeInput::too_large) {
    reporter.status(settings::kSizeStatusTooLarge);
    outstr = settings::kSizeWordTooLarge;
  } else if (in.value == store::state.filesize_min) {
    outstr = settings::kSizeWordSame;
  } else {
    // The recount must not have a scan, an un-marking or a cleanup run inside
    // it, nor run inside one of them.
    guard.emplace("最小处理文件尺寸设置");
    if (refused_while_busy(*guard, busy_reason("设置最小处理文件尺寸"))) return;
    store::Db& db = store::conn();
    // The log the recount wrote is checkpointed once pages 2 and 3 are
    // rebuilt, as after a scan.
    const store::CheckpointPause lists_first(db);
    outstr = settings::store_min_size(db, reporter, in.value);
    show_min_size();
    scan::recount(db, reporter, store::state.filesize_min);
    refresh_after_recount();
    reporter.status(settings::kSizeStatusDone);
  }

  idle.enable_now();
  tk::text_replace(min_size_text, outstr, /*keep_disabled=*/false);
}

void on_quickset_pressed(const std::string& widget) {
  const std::optional<int64_t> bytes = settings::quick_size_bytes(tk::cget(widget, "-text"));
  if (!bytes) return;
  // A disabled Text ignores both commands, so a press while the set button
  // works changes nothing.
  tk::call({min_size_text, "delete", "1.0", "end"});
  tk::call({min_size_text, "insert", "1.0", std::to_string(*bytes)});
}

}  // namespace ui
