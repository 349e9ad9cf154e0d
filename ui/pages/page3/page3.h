// Page 3 handlers: main and related folders, duplicate file list, selection
// helpers, delete and archive, opening a folder. They read and write the
// widgets of page 3 and the state in page3_state.h.
#pragma once

#include <string>

#include "cleanup/clean_operation.h"
#include "cleanup/selection_rule.h"

namespace ui {

// Fresh page-3 state, as the page build creates it.
void reset_page3_state();

// Main-folder tree.
void show_home_list();
void show_main_folders(const std::string& folder);
void clear_main_folders();
void on_main_folder_enter();
void on_main_folder_select();
void on_main_folder_up_pressed();
void on_main_folder_up_key();

// Related folders.
void show_related_folders();
void clear_related_folders();
void on_related_select();
void on_related_to_main_pressed();

// Duplicate file list.
void show_file_list();
void clear_file_list();

// Selection helpers.
void apply_selection_rule(cleanup::SelectionRule rule);
void on_select_none_pressed();
void on_select_toggle_pressed();
void on_select_main_pressed();
void on_select_not_main_pressed();
void on_select_related_pressed();

// Delete and archive.
void on_delete_pressed();
void on_archive_pressed();
void run_clean(cleanup::CleanOperation operation);

// Opening a folder in the file manager.
void open_folder(const std::string& folder);
void on_main_folder_open_pressed();
void on_related_open_pressed();

}  // namespace ui
