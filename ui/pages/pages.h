// The pages' builders, which start-up runs in the order 1, 2, 3 (folders,
// files), 5 (settings, donation), 4, 6.
#pragma once

void Page1_Build();          // folder choice
void Page2_Build();          // marked folders and scan
void Page3_Folders_Build();  // main and related folders
void Page3_Files_Build();    // duplicate file list and its actions
void Page5_Settings_Build(); // settings
void Page5_Donate_Build();   // donation panel
void Page4_Build();          // operation log
void Page6_Build();          // about and guide

// Each page's table of commands and bindings (pageN_commands.cpp), which
// its builder registers once the widgets exist. Pages 4 and 6 bind nothing.
void Page1_Register();
void Page2_Register();
void Page3_Register();
void Page5_Register();
