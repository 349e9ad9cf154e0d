// Path names of page 3's widgets and the Tcl variables behind its labels.
#pragma once

#include <string>

namespace ui {

// Upper half: current folder, main-folder tree, related folders.
inline const std::string cleanup_folder_caption = ".nb.clean.label_Clean_CurrentPath";
inline const std::string cleanup_folder_text = ".nb.clean.text_Clean_CurrentPath";
inline const std::string main_folder_caption = ".nb.clean.label_Clean_MasterPath";
inline const std::string main_folder_count = ".nb.clean.label_Clean_MasterPath_Count";
inline const std::string main_folder_view_frame = ".nb.clean.frame_cleantab_cleanmaster";
inline const std::string main_folder_view = ".nb.clean.frame_cleantab_cleanmaster.treeview_Clean_MasterPath";
inline const std::string main_folder_view_yscroll = ".nb.clean.frame_cleantab_cleanmaster.tvcleanmaster_VScroll1";
inline const std::string main_folder_view_xscroll = ".nb.clean.frame_cleantab_cleanmaster.tvcleanmaster_HScroll1";
inline const std::string main_folder_up_button = ".nb.clean.button_Clean_PathUp";
inline const std::string home_list_button = ".nb.clean.button_Clean_Master_Home";
inline const std::string main_folder_open_button = ".nb.clean.button_Clean_Master_OpenDir";
inline const std::string related_caption = ".nb.clean.label_Clean_RelativePath";
inline const std::string related_count = ".nb.clean.label_Clean_RelativePath_Count";
inline const std::string related_view_frame = ".nb.clean.frame_cleantab_cleanrelative";
inline const std::string related_view = ".nb.clean.frame_cleantab_cleanrelative.treeview_Clean_RelativePath";
inline const std::string related_view_yscroll = ".nb.clean.frame_cleantab_cleanrelative.tvcleanRelative_VScroll1";
inline const std::string related_view_xscroll = ".nb.clean.frame_cleantab_cleanrelative.tvcleanRelative_HScroll1";
inline const std::string related_to_main_button = ".nb.clean.button_Clean_Relative_be_Master";
inline const std::string related_open_button = ".nb.clean.button_Clean_Relative_OpenDir";

// Lower half: duplicate file list and its seven buttons.
inline const std::string file_list_caption = ".nb.clean.label_Clean_File";
inline const std::string file_list_notice = ".nb.clean.label_Clean_File_Atten";
inline const std::string file_list_count = ".nb.clean.label_Clean_File_Count";
inline const std::string file_list_view_frame = ".nb.clean.frame_cleantab_File";
inline const std::string file_list_view = ".nb.clean.frame_cleantab_File.treeview_Clean_File";
inline const std::string file_list_view_yscroll = ".nb.clean.frame_cleantab_File.tvcleanFile_VScroll1";
inline const std::string file_list_view_xscroll = ".nb.clean.frame_cleantab_File.tvcleanFile_HScroll1";
inline const std::string select_none_button = ".nb.clean.button_Clean_File_Select_None";
inline const std::string select_toggle_button = ".nb.clean.button_Clean_File_Select_Toggle";
inline const std::string select_main_button = ".nb.clean.button_Clean_File_Select_Master";
inline const std::string select_not_main_button = ".nb.clean.button_Clean_File_Select_NotMaster";
inline const std::string select_related_button = ".nb.clean.button_Clean_File_Select_Relative";
inline const std::string archive_button = ".nb.clean.button_Clean_File_Move2Purge";
inline const std::string delete_button = ".nb.clean.button_Clean_File_Remove";

// Tcl global variables shown by the count labels.
inline const std::string main_folder_count_var = "label_Clean_Master_Path_Count";
inline const std::string related_count_var = "label_Clean_RelativePath_Count_Value";
inline const std::string file_list_count_var = "label_Clean_File_CountVar";

}  // namespace ui
