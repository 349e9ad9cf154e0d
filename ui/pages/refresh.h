// How the pages tell each other that what they show has changed: a page
// calls these and includes no other page's header.
#pragma once

namespace ui {

// The recorded counts or marks changed (a mark, a recount, an un-marking, a
// database reset): rebuilds page 2's list of marked folders and sends page 3
// back to its home list, both from the new counts.
void refresh_after_recount();

// Sends page 3 back to its home list, so that it shows no folder whose
// counts are about to change or just changed (a scan, before its recount
// and at its end).
void show_cleanup_home();

// The database was emptied: page 2 forgets its selected folder, as an
// un-marking does, so its scan button cannot scan it; then as after a
// recount.
void refresh_after_reset();

}  // namespace ui
