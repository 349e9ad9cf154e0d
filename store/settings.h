// Loading the settings from sys_config.
#pragma once

#include <string>

namespace store {

class Db;

// Loads filesize_min and purge_dir into the store's state; while the
// first-run marker is missing starts the first-run fetch in the background
// (counter/counter.h: the window's thread records the marker when it succeeded).
void load_settings(Db& db);

}  // namespace store
