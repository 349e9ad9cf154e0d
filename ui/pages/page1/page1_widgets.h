// Path names of page 1's widgets and the Tcl variables behind its labels.
// Tk reserves path components that start with an upper-case letter for
// classes, so those names start in lower case here.
#pragma once

#include <string>

#include "ui/widget_names.h"

namespace ui {

inline const std::string folder_tree_frame = folder_tab + ".frame_MainTab_Path";
inline const std::string folder_tree_view = folder_tree_frame + ".wg_tv_Main_Path";
inline const std::string folder_tree_yscroll = folder_tree_frame + ".yScroll_Main_Path";
inline const std::string folder_tree_xscroll = folder_tree_frame + ".hScroll_Main_Path";

inline const std::string drive_caption = folder_tab + ".label_Disk";
inline const std::string current_folder_caption = folder_tab + ".label_Path";
inline const std::string current_folder_text = folder_tab + ".text_Path";
inline const std::string folder_tree_caption = folder_tab + ".label_Dir";
inline const std::string folder_tree_count = folder_tab + ".label_DirCount";
inline const std::string folder_up_button = folder_tab + ".button_PathUp";

inline const std::string content_caption = folder_tab + ".label_Content";
inline const std::string content_notice = folder_tab + ".label_Content_Atten";
inline const std::string content_count = folder_tab + ".label_ContentCount";
inline const std::string mark_button = folder_tab + ".button_Content_Mark";

inline const std::string content_view_frame = folder_tab + ".frame_MainTab_Content";
inline const std::string content_view = content_view_frame + ".tv_Content";
inline const std::string content_view_yscroll = content_view_frame + ".tv_Content_VScroll1";
inline const std::string content_view_xscroll = content_view_frame + ".tv_Content_HScroll1";

// One drive radio button per drive, numbered by its place in disk_list.
inline std::string drive_button(size_t i) { return folder_tab + ".radiobutton_disk" + std::to_string(i); }

// Tcl global variables.
inline const std::string folder_tree_count_var = "labelDirCountVar";
inline const std::string content_count_var = "labelContentCountVar";
inline const std::string drive_var = "radiobuttonDiskVar";

}  // namespace ui
