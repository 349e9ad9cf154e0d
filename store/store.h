// Module-level state of the data store: the one connection and the settings
// loaded from sys_config. Tests replace the connection with one of their own.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "store/db.h"

struct Store {
  std::unique_ptr<Db> conn;                  // the one connection of the program
  std::chrono::milliseconds busy_timeout = Db::kBusyTimeout;  // start-up opens conn with it
  int64_t filesize_min = 0;                  // minimum size of a counted duplicate
  std::optional<std::string> purge_dir;      // archive folder, none when not set
  int DevMode = TS_DEVMODE;                  // 1: no run-counter fetches
  std::string CounterURL_DB_Initial = TS_COUNTER_URL_DB_INITIAL;
  std::string CounterURL_Run = TS_COUNTER_URL_RUN;
  std::string URL_PayPal = TS_URL_PAYPAL;
};

extern Store store;

// The connection; throws when start-up has not opened one.
Db& conn();
