// Tk's background-error handler: a handler that returned an error shows up in
// the status bar and the operation log instead of on standard error.
#include "ui/failure_sink.h"

#include <map>

#include "ui/status_log.h"
#include "ui/tk/tk.h"

std::string Fn_Failure_Operation(const std::string& command) {
  static const std::map<std::string, std::string> words = {
      {"Fn_Do_Scan_and_hashchecksum", "扫描"},
      {"Button_CancelMark_Click", "取消分析"},
      {"Fn_Button_Purge_Stat", "清空统计缓存"},
      {"DBMark_reload", "刷新列表"},
      {"tv_DB_Selected", "选择目录"},
      {"Button_ContentMark_Click", "标记分析"},
      {"Fn_Clean_File_Remove", "删除"},
      {"Fn_Clean_File_Move", "归档"},
      {"Fn_Conf_Button_Filesize", "最小处理文件尺寸设置"},
      {"Fn_Conf_Button_PurgeDirSave", "归档目录设置"},
      {"Fn_DB_Reset", "清空数据库"},
      {"Fn_DB_VACUUM", "数据库整理压缩"},
      {"Fn_DB_Info", "数据库信息"},
  };
  auto it = words.find(command);
  return it == words.end() ? "操作" : it->second;
}

void Fn_Report_Failure(const std::string& command, const std::string& subject, const std::string& reason) {
  const std::string operation = Fn_Failure_Operation(command);
  Reporter& reporter = window_reporter();
  reporter.status(operation + "失败：" + reason);
  reporter.log(operation, "失败", subject);
}

void Fn_Failure_Sink_Install() {
  // Called by Tcl as "Fn_Report_Failure MESSAGE OPTIONS"; the handler
  // boundary put {TWINSWEEP command subject} into -errorcode.
  tk::create_command("Fn_Report_Failure", [](const tk::Words& args) {
    const std::string reason = args.empty() ? std::string() : args[0].str();
    std::string command, subject;
    if (args.size() > 1) {
      const std::vector<tk::Obj> code = tk::call({"dict", "get", args[1], "-errorcode"}).elements();
      if (code.size() >= 3 && code[0].str() == "TWINSWEEP") {
        command = code[1].str();
        subject = code[2].str();
      }
    }
    Fn_Report_Failure(command, subject, reason);
  });
  tk::call({"interp", "bgerror", "", "Fn_Report_Failure"});
}
