// Path names of the main window's frame widgets (the notebook, its six
// pages, the status bar, page 4's operation log) and of the one page widget
// that another page switches.
#pragma once

#include <string>

namespace ui {

inline const std::string root_window = ".";
inline const std::string main_notebook = ".nb";
inline const std::string folder_tab = ".nb.main";
inline const std::string scan_tab = ".nb.db";
inline const std::string cleanup_tab = ".nb.clean";
inline const std::string log_tab = ".nb.log";
inline const std::string settings_tab = ".nb.conf";
inline const std::string about_tab = ".nb.about";

inline const std::string status_frame = ".frame_Status";
inline const std::string status_caption = ".label_Status_Bar_title";
inline const std::string status_line = ".label_Status_Bar";
inline const std::string status_var = "label_Status_BarVar";  // Tcl variable

inline const std::string log_caption = ".nb.log.label_Log";
inline const std::string log_count = ".nb.log.label_Log_Count";
inline const std::string log_count_var = "label_Log_CountVar";  // Tcl variable
inline const std::string log_view_frame = ".nb.log.frame_Log_Log";
inline const std::string log_view = ".nb.log.frame_Log_Log.tv_Log";

// Page 5's minimum-size button, which a scan and an un-marking on page 2
// keep disabled while they run: no recount may start inside theirs.
inline const std::string min_size_button = ".nb.conf.frame_Conf.button_Conf_Filesize";

}  // namespace ui
