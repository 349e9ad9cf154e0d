// Page 2 handlers: the marked-folder list and the scan.
#pragma once

// Rebuilds page 2's list of marked folders with their statistics and selects
// the remembered folder's row again.
void DBMark_reload();
// Empties page 2's list.
void tv_DB_DO_Clean();
// "<<TreeviewSelect>>" of tv_DB: remembers the selected folder and, while no
// scan or un-marking runs, enables the scan and un-mark buttons.
void tv_DB_Selected();
// The scan button: walk, record, digest, recount, then refresh pages 2 and 3.
void Fn_Do_Scan_and_hashchecksum();
// "取消所选分析": removes the selected folder's mark and its file records.
void Button_CancelMark_Click();
// "清空全部统计缓存": empties the statistics cache and rebuilds the list.
void Fn_Button_Purge_Stat();

// Forgets page 2's selected folder and disables its scan and un-mark buttons,
// as an un-marking leaves them (used by the database reset).
void Fn_Page2_Clear_Selection();
