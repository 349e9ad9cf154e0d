// The pages' builders, which start-up runs in the order 1, 2, 3 (folders,
// files), 5 (settings, donation), 4, 6.
#pragma once

namespace ui {

void build_page1();           // folder choice
void build_page2();           // marked folders and scan
void build_page3_folders();   // main and related folders
void build_page3_files();     // duplicate file list and its actions
void build_page5_settings();  // settings
void build_page5_donation();  // donation panel
void build_page4();           // operation log
void build_page6();           // about and guide

// Each page's table of commands and bindings (pageN_commands.cpp), which
// its builder registers once the widgets exist. Pages 4 and 6 bind nothing.
void register_page1();
void register_page2();
void register_page3();
void register_page5();

}  // namespace ui
