// Path names of the main window's frame widgets: the notebook, its six
// pages, the status bar and page 4's operation log.
#pragma once

#include <string>

inline const std::string RootWindow = ".";
inline const std::string MainNoteBook = ".nb";
inline const std::string MainTab = ".nb.main";
inline const std::string DBTab = ".nb.db";
inline const std::string CleanTab = ".nb.clean";
inline const std::string LogTab = ".nb.log";
inline const std::string ConfTab = ".nb.conf";
inline const std::string AboutTab = ".nb.about";

inline const std::string frame_Status = ".frame_Status";
inline const std::string label_Status_Bar_title = ".label_Status_Bar_title";
inline const std::string label_Status_Bar = ".label_Status_Bar";
inline const std::string label_Status_BarVar = "label_Status_BarVar";  // Tcl variable

inline const std::string label_Log = ".nb.log.label_Log";
inline const std::string label_Log_Count = ".nb.log.label_Log_Count";
inline const std::string label_Log_CountVar = "label_Log_CountVar";  // Tcl variable
inline const std::string frame_Log_Log = ".nb.log.frame_Log_Log";
inline const std::string tv_Log = ".nb.log.frame_Log_Log.tv_Log";
