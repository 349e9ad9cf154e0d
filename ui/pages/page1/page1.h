// Page 1's handlers: drives, the folder tree, the content list and the mark
// button. They read and write page 1's widgets; the work they call is in
// scan/page1.h.
#pragma once

#include <string>
#include <vector>

#include "scan/folder_content.h"

namespace ui {

void add_drive_buttons(const std::vector<std::string>& disk);
void on_drive_chosen();

void clear_folder_tree();
// False when the folder cannot be entered or listed: the tree, the path text
// and the working folder then stay on the folder shown before.
bool show_folder_tree(const std::string& path);
void on_folder_tree_select();
void on_folder_tree_double_click();
void on_folder_up_pressed();

void clear_content_list();
// Both false when the folder cannot be listed: the list then keeps the
// folder it showed.
bool reload_content_list(const std::string& pathname);
bool show_content_list(const std::string& path);
void on_content_select();
void on_content_double_click();
void on_mark_pressed();

}  // namespace ui
