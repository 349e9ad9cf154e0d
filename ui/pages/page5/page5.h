// Page 5 handlers: minimum file size, archive folder, database maintenance
// and the donation link. Each reads and writes page 5's widgets; the work
// behind them is in settings/page5_work.h.
#pragma once

#include <string>

namespace ui {

// Database maintenance.
void show_db_info();         // writes the size and place of the database into db_info_caption
void on_db_reset_pressed();  // after a yes, empties every table but sys_config and refreshes pages 2 and 3
void on_compact_pressed();   // compaction (vacuum) under the one-writer guard

// Minimum file size.
void show_min_size();
void on_min_size_pressed();
void on_quickset_pressed(const std::string& widget);  // the widget that got "<Button-1>"

// Archive folder.
void show_archive_dir();
void on_archive_choose_pressed();
void on_archive_save_pressed();

// Donation.
void on_paypal_pressed();

}  // namespace ui
