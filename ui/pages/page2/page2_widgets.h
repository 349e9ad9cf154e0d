// Path names of page 2's widgets and its text variables. Tk reserves window
// names that begin with a capital letter for classes, so the path names
// begin in lower case where the widget's name does not.
#pragma once

#include <string>

inline const std::string label_DB = ".nb.db.label_DB";
inline const std::string label_Mark_Count = ".nb.db.label_Mark_Count";
inline const std::string Button_DB_Reload = ".nb.db.button_DB_Reload";
inline const std::string Button_DB_Scan = ".nb.db.button_DB_Scan";
inline const std::string Button_DB_Cancel = ".nb.db.button_DB_Cancel";
inline const std::string Button_DB_CleanPathStatCache = ".nb.db.button_DB_CleanPathStatCache";
inline const std::string frame_DB_Mark = ".nb.db.frame_DB_Mark";
inline const std::string tv_DB = ".nb.db.frame_DB_Mark.tv_DB";
inline const std::string tv_DB_VScroll1 = ".nb.db.frame_DB_Mark.tv_DB_VScroll1";
inline const std::string tv_DB_HScroll1 = ".nb.db.frame_DB_Mark.tv_DB_HScroll1";

// Tcl global variables.
inline const std::string label_Mark_CountVar = "label_Mark_CountVar";
inline const std::string Button_DB_Scan_Var = "Button_DB_Scan_Var";

inline const std::string Button_DB_Scan_Text = "扫描目录、生成文件校验码";
