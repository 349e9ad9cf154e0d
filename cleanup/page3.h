// Page 3 handlers: main and related folders, duplicate file list, cleanup.
#pragma once

void treeview_clean_MasterPath_GoHome();
