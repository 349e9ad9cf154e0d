// Path names of page 2's widgets and its text variables. Tk reserves window
// names that begin with a capital letter for classes, so the path names
// begin in lower case where the widget's name does not.
#pragma once

#include <string>

namespace ui {

inline const std::string marked_caption = ".nb.db.label_DB";
inline const std::string marked_count = ".nb.db.label_Mark_Count";
inline const std::string reload_button = ".nb.db.button_DB_Reload";
inline const std::string scan_button = ".nb.db.button_DB_Scan";
inline const std::string unmark_button = ".nb.db.button_DB_Cancel";
inline const std::string purge_stats_button = ".nb.db.button_DB_CleanPathStatCache";
inline const std::string marked_view_frame = ".nb.db.frame_DB_Mark";
inline const std::string marked_view = ".nb.db.frame_DB_Mark.tv_DB";
inline const std::string marked_view_yscroll = ".nb.db.frame_DB_Mark.tv_DB_VScroll1";
inline const std::string marked_view_xscroll = ".nb.db.frame_DB_Mark.tv_DB_HScroll1";

// Tcl global variables.
inline const std::string marked_count_var = "label_Mark_CountVar";
inline const std::string scan_button_var = "Button_DB_Scan_Var";

inline const std::string scan_button_text = "扫描目录、生成文件校验码";

}  // namespace ui
