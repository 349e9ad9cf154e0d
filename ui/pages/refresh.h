// The refresh of the pages after the recorded counts changed (a recount, an
// un-marking, a database reset).
#pragma once

// Rebuilds page 2's list of marked folders and sends page 3 back to its home
// list, both from the new counts.
void Fn_Refresh_After_Recount();
