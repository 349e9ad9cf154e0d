// The page steps of start-up, one per page Part, run in the order
// 1, 2, 3 (folders, files), 5 (settings, donation), 4, 6.
#pragma once

void Page1_Build();          // folder choice
void Page2_Build();          // marked folders and scan
void Page3_Folders_Build();  // main and related folders
void Page3_Files_Build();    // duplicate file list and its actions
void Page5_Settings_Build(); // settings
void Page5_Donate_Build();   // donation panel
void Page4_Build();          // operation log
void Page6_Build();          // about and guide
