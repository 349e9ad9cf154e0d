// Loading the settings from sys_config.
#pragma once

#include <string>

class Db;

// Loads filesize_min and purge_dir into the store's state; while the
// first-run marker is missing starts the first-run fetch in the background
// (store/counter.h: the window's thread records the marker when it succeeded).
void Fn_Conf_Set(Db& db);
