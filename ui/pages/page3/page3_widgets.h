// Path names of page 3's widgets and the Tcl variables behind its labels.
#pragma once

#include <string>

// Upper half: current folder, main-folder tree, related folders.
inline const std::string label_Clean_CurrentPath = ".nb.clean.label_Clean_CurrentPath";
// Being inline, each name is one object shared by all sources that include this header.
inline const std::string text_Clean_CurrentPath = ".nb.clean.text_Clean_CurrentPath";
// Tk path names are hierarchical: .nb.clean has to exist before a widget below it can be created.
inline const std::string label_Clean_MasterPath = ".nb.clean.label_Clean_MasterPath";
// The widget, not its text; the text comes from the Tcl variable label_Clean_Master_Path_Count.
inline const std::string label_Clean_MasterPath_Count = ".nb.clean.label_Clean_MasterPath_Count";
// Parent of the main-folder tree and its two scroll bars. Their names repeat this path as a
// prefix, so a change here has to be made in those three as well.
inline const std::string frame_cleantab_cleanmaster = ".nb.clean.frame_cleantab_cleanmaster";
// Also the widget name under which Page3_Register binds selection, double-click, Return, Left and
// BackSpace.
inline const std::string treeview_Clean_MasterPath = ".nb.clean.frame_cleantab_cleanmaster.treeview_Clean_MasterPath";
inline const std::string tvcleanmaster_VScroll1 = ".nb.clean.frame_cleantab_cleanmaster.tvcleanmaster_VScroll1";
inline const std::string tvcleanmaster_HScroll1 = ".nb.clean.frame_cleantab_cleanmaster.tvcleanmaster_HScroll1";
inline const std::string button_Clean_PathUp = ".nb.clean.button_Clean_PathUp";
inline const std::string button_Clean_Master_Home = ".nb.clean.button_Clean_Master_Home";
// Switched on by a selected row and off by each reload of the tree.
inline const std::string button_Clean_Master_OpenDir = ".nb.clean.button_Clean_Master_OpenDir";
inline const std::string label_Clean_RelativePath = ".nb.clean.label_Clean_RelativePath";
inline const std::string label_Clean_RelativePath_Count = ".nb.clean.label_Clean_RelativePath_Count";
// Parent of the related list and its scroll bars, with the same prefix rule as the main frame.
inline const std::string frame_cleantab_cleanrelative = ".nb.clean.frame_cleantab_cleanrelative";
// Clearing this widget should go through treeview_Clean_Relative_DO_Clean, which also stops a
// computation still running for it.
inline const std::string treeview_Clean_RelativePath = ".nb.clean.frame_cleantab_cleanrelative.treeview_Clean_RelativePath";
inline const std::string tvcleanRelative_VScroll1 = ".nb.clean.frame_cleantab_cleanrelative.tvcleanRelative_VScroll1";
inline const std::string tvcleanRelative_HScroll1 = ".nb.clean.frame_cleantab_cleanrelative.tvcleanRelative_HScroll1";
inline const std::string button_Clean_Relative_be_Master = ".nb.clean.button_Clean_Relative_be_Master";
inline const std::string button_Clean_Relative_OpenDir = ".nb.clean.button_Clean_Relative_OpenDir";

// Lower half: duplicate file list and its seven buttons.
inline const std::string label_Clean_File = ".nb.clean.label_Clean_File";
inline const std::string label_Clean_File_Atten = ".nb.clean.label_Clean_File_Atten";
inline const std::string label_Clean_File_Count = ".nb.clean.label_Clean_File_Count";
// Parent of the file list and its scroll bars.
inline const std::string frame_cleantab_File = ".nb.clean.frame_cleantab_File";
// Item ids in this tree are the row ids of the kept file rows, as decimal text.
inline const std::string treeview_Clean_File = ".nb.clean.frame_cleantab_File.treeview_Clean_File";
inline const std::string tvcleanFile_VScroll1 = ".nb.clean.frame_cleantab_File.tvcleanFile_VScroll1";
inline const std::string tvcleanFile_HScroll1 = ".nb.clean.frame_cleantab_File.tvcleanFile_HScroll1";
inline const std::string button_Clean_File_Select_None = ".nb.clean.button_Clean_File_Select_None";
inline const std::string button_Clean_File_Select_Toggle = ".nb.clean.button_Clean_File_Select_Toggle";
inline const std::string button_Clean_File_Select_Master = ".nb.clean.button_Clean_File_Select_Master";
inline const std::string button_Clean_File_Select_NotMaster = ".nb.clean.button_Clean_File_Select_NotMaster";
inline const std::string button_Clean_File_Select_Relative = ".nb.clean.button_Clean_File_Select_Relative";
// Its command is Fn_Clean_File_Move, so the widget name and the command name differ.
inline const std::string button_Clean_File_Move2Purge = ".nb.clean.button_Clean_File_Move2Purge";
inline const std::string button_Clean_File_Remove = ".nb.clean.button_Clean_File_Remove";

// Tcl global variables shown by the count labels.
inline const std::string label_Clean_Master_Path_Count = "label_Clean_Master_Path_Count";
// A Tcl variable has no leading dot and is no widget path; it goes to tk::set_var and
// -textvariable.
inline const std::string label_Clean_RelativePath_Count_Value = "label_Clean_RelativePath_Count_Value";
// Written by the file query and by the home view, which sets it to zero.
inline const std::string label_Clean_File_CountVar = "label_Clean_File_CountVar";
