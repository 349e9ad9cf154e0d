// Page 1's handlers: drives, the folder tree, the content list and the mark
// button. They read and write page 1's widgets; the work they call is in
// scan/page1.h.
#pragma once

#include <string>
#include <vector>

#include "scan/folder_content.h"

void radiobutton_disk_add(const std::vector<std::string>& disk);
void radiobutton_click();

void Fn_wg_Main_Path_DO_Clean();
// False when the folder cannot be entered or listed: the tree, the path text
// and the working folder then stay on the folder shown before.
bool Listbox_dir_reload(const std::string& path);
void Fn_wg_tv_Main_Path_Selected();
void Fn_wg_tv_Main_Path_Double1();
void Button_PathUp_command();

void tv_MainTab_Content_DO_Clean();
// Both false when the folder cannot be listed: the list then keeps the
// folder it showed.
bool Fn_wg_tv_content_reload_force(const std::string& pathname);
bool Listbox_Content_reload(const std::string& path);
void tv_Content_Selected();
void tv_Content_Double1();
void Button_ContentMark_Click();
