// Loading the settings from sys_config, and the run counter.
#pragma once

#include <string>

class Db;

// Loads filesize_min and purge_dir into the store's state; while the
// first-run marker is missing (and DevMode is not 1) fetches the first-run
// page and records the marker when the fetch succeeds.
void Fn_Conf_Set(Db& db);

// HTTPS GET of counter_url with certificate and host verification; the body
// is read and discarded. "Done" or "Failed"; never throws.
std::string Fn_OpenCounter(const std::string& counter_url);
