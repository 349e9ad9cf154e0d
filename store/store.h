// Module-level state of the data store: the one connection and the settings
// loaded from sys_config. Tests replace the connection with one of their own.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "store/db.h"

namespace store {

struct Store {
  std::unique_ptr<Db> conn;                                   // the one connection of the program
  std::chrono::milliseconds busy_timeout = Db::kBusyTimeout;  // start-up opens conn with it
  int64_t filesize_min = 0;                                   // minimum size of a counted duplicate
  std::optional<std::string> purge_dir;                       // archive folder, none when not set
  int dev_mode = TS_DEVMODE;                                  // 1: no run-counter fetches
  std::string counter_url_db_initial = TS_COUNTER_URL_DB_INITIAL;
  std::string counter_url_run = TS_COUNTER_URL_RUN;
  std::string url_paypal = TS_URL_PAYPAL;
};

extern Store state;

// The connection; throws when start-up has not opened one.
Db& conn();

}  // namespace store
