// Page 5 handlers: minimum file size, archive folder, database maintenance
// and the donation link. Each reads and writes page 5's widgets; the work
// behind them is in settings/page5_work.h.
#pragma once

#include <string>

// Page 5's module-level state.
struct Page5 {
  std::string purge_dir_new;  // archive folder chosen and not yet saved; "" when none
};
extern Page5 page5;

// Database maintenance.
void Fn_DB_Info();           // writes the size and place of the database into label_Conf_DBInfo
void Fn_DB_Reset();          // after a yes, empties every table but sys_config and refreshes pages 2 and 3
void button_Conf_DBV_click();  // compaction (vacuum) under the one-writer guard

// Minimum file size.
void Fn_Conf_label_Currsize();
void Fn_Conf_Button_Filesize();
void Fn_Conf_QuickSet(const std::string& widget);  // the widget that got "<Button-1>"

// Archive folder.
void Fn_label_Purge_Dir();
void Fn_Conf_PurgeFileDialog();
void Fn_Conf_Button_PurgeDirSave();

// Donation.
void Fn_OpenPayPal();
