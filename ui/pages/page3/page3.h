// Page 3 handlers: main and related folders, duplicate file list, selection
// helpers, delete and archive, opening a folder. They read and write the
// widgets of page 3 and the state in page3_state.h.
#pragma once

#include <string>

#include "cleanup/selection_rule.h"

// Fresh page-3 state, as the page build creates it.
void Page3_State_Reset();

// Main-folder tree.
void treeview_clean_MasterPath_GoHome();
void treeview_clean_MasterPath_reload(const std::string& loadpath);
void treeview_Clean_Master_DO_Clean();
void treeview_Master_Double1();
void treeview_Clean_Master_Selected();
void button_Clean_PathUp_command();
void button_Clean_PathUp_command_bind();

// Related folders.
void treeview_Clean_RelativePath_Filter();
void treeview_Clean_Relative_DO_Clean();
void treeview_Relative_Selected();
void button_Clean_Relative_be_Master_click();

// Duplicate file list.
void treeview_Clean_File_filter();
void treeview_Clean_File_DO_Clean();

// Selection helpers.
void tv_Clean_File_Selector(cleanup::SelectionRule rule);
void tv_Clean_File_Select_None();
void tv_Clean_File_Select_Toggle();
void tv_Clean_File_Select_Master();
void tv_Clean_File_Select_NotMaster();
void tv_Clean_File_Select_Relative();

// Delete and archive.
void Fn_Clean_File_Remove();
void Fn_Clean_File_Move();
void Fn_Clean_File_Process(const std::string& processtype);

// Opening a folder in the file manager.
void Fn_OpenFolder(const std::string& path2open);
void button_Clean_Master_OpenDir_click();
void button_Clean_Relative_OpenDir_click();
