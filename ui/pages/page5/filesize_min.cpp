// Page 5, minimum file size: the set button with its recount and refresh
// sequence, the quick-set buttons and the current-value caption.
#include <optional>
#include <string>

#include "ui/pages/page3/page3.h"
#include "scan/scan_run.h"
#include "ui/pages/page2/page2.h"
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

void Fn_Conf_label_Currsize() {
  tk::configure(label_Conf_Currsize,
                {"-text", "原设值：" + store::size_with_unit(store::Value{store::state.filesize_min}) +
                              "。设值后，将重新统计重复文件数据，请留意状态栏。（扫描时无法更改）"});
  tk::update();
}

namespace {

// Puts the set button and the entry back into their idle state when the
// handler leaves early (a refusal or a failing step), keeping what the user
// typed; the normal way out writes the outcome word itself.
struct FilesizeIdle {
  bool armed = true;
  ~FilesizeIdle() {
    if (!armed) return;
    try {
      tk::set_state(Button_Conf_Filesize, "normal");
      tk::set_state(text_FileSize_Min, "normal");
    } catch (...) {
    }
  }
};

}  // namespace

void Fn_Conf_Button_Filesize() {
  store::Reporter& reporter = window_reporter();
  tk::set_state(Button_Conf_Filesize, "disabled");
  tk::set_state(text_FileSize_Min, "disabled");
  FilesizeIdle idle;

  const std::string minset = tk::text_get(text_FileSize_Min);
  const settings::MinSizeInput in = settings::parse_min_size(minset);
  std::string outstr;
  std::optional<store::WriterGuard> guard;
  if (in.kind == settings::MinSizeInput::NotDigits) {
    reporter.status(settings::kSizeStatusNotDigits);
    outstr = settings::kSizeWordNotDigits;
  } else if (in.kind == settings::MinSizeInput::TooLarge) {
    reporter.status(settings::kSizeStatusTooLarge);
    outstr = settings::kSizeWordTooLarge;
  } else if (in.value == store::state.filesize_min) {
    outstr = settings::kSizeWordSame;
  } else {
    // The recount must not have a scan, an un-marking or a cleanup run inside
    // it, nor run inside one of them.
    guard.emplace("最小处理文件尺寸设置");
    if (!guard->acquired()) {
      Fn_Writer_Busy_Warning("其他操作正在进行，请在其完成后再设置最小处理文件尺寸。");
      return;
    }
    store::Db& db = store::conn();
    // The log the recount wrote is checkpointed once pages 2 and 3 are
    // rebuilt, as after a scan.
    const store::CheckpointPause lists_first(db);
    outstr = settings::store_min_size(db, reporter, in.value);
    Fn_Conf_label_Currsize();
    scan::recount(db, reporter, store::state.filesize_min);
    Fn_Refresh_After_Recount();
    reporter.status(settings::kSizeStatusDone);
  }

  idle.armed = false;
  tk::set_state(Button_Conf_Filesize, "normal");
  tk::text_replace(text_FileSize_Min, outstr, /*keep_disabled=*/false);
}

void Fn_Conf_QuickSet(const std::string& widget) {
  const std::optional<int64_t> bytes = settings::quick_size_bytes(tk::cget(widget, "-text"));
  if (!bytes) return;
  // A disabled Text ignores both commands, so a press while the set button
  // works changes nothing.
  tk::call({text_FileSize_Min, "delete", "1.0", "end"});
  tk::call({text_FileSize_Min, "insert", "1.0", std::to_string(*bytes)});
}
