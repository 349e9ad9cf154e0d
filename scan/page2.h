// Page 2 handlers: the marked-folder list and the scan.
#pragma once

// Rebuilds page 2's list of marked folders with their statistics.
void DBMark_reload();

// Forgets page 2's selected folder and disables its scan and un-mark buttons,
// as an un-marking leaves them (used by the database reset).
void Fn_Page2_Clear_Selection();
