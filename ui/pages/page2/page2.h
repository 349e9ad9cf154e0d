// Page 2 handlers: the marked-folder list and the scan.
#pragma once

namespace ui {

// Rebuilds page 2's list of marked folders with their statistics and selects
// the remembered folder's row again.
void reload_marked_list();
// Empties page 2's list.
void clear_marked_list();
// "<<TreeviewSelect>>" of marked_view: remembers the selected folder and,
// while no scan or un-marking runs, enables the scan and un-mark buttons.
void on_marked_select();
// The scan button: walk, record, digest, recount, then refresh pages 2 and 3.
void on_scan_pressed();
// "取消所选分析": removes the selected folder's mark and its file records.
void on_unmark_pressed();
// "清空全部统计缓存": empties the statistics cache and rebuilds the list.
void on_purge_stats_pressed();

// Forgets page 2's selected folder and disables its scan and un-mark buttons,
// as an un-marking leaves them (used by the database reset).
void forget_marked_selection();

}  // namespace ui
