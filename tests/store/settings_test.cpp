// Loading the settings and the first-run marker, on a real database file.
#include <gtest/gtest.h>

#include <chrono>

#include "counter/counter.h"
#include "store/db.h"
#include "store/schema.h"
#include "store/settings.h"
#include "store/store.h"
#include "tests/counter/local_servers.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace local_servers;

class ConfSet : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = {store::state.filesize_min, store::state.purge_dir, store::state.dev_mode,
             store::state.counter_url_db_initial};
    db = std::make_unique<store::Db>(tmp / "conf.db");
    store::create_schema(*db);
    store::state.dev_mode = 0;
    store::state.counter_url_db_initial = counter.url("https");  // every fetch fails, and is counted
  }
  void TearDown() override {
    store::state.filesize_min = saved.filesize_min;
    store::state.purge_dir = saved.purge_dir;
    store::state.dev_mode = saved.dev_mode;
    store::state.counter_url_db_initial = saved.url;
    counter::shut_down();
  }

  // The settings load, then the background fetch's end and the window's
  // poll that takes its outcome.
  void load() {
    store::load_settings(*db);
    ASSERT_TRUE(counter::wait_for_fetches(std::chrono::seconds(20)));
    EXPECT_FALSE(counter::poll(*db));
  }

  bool has_marker() { return !db->query("select item from sys_config where item = 'DB_Initialed_Counter'").empty(); }
  void put(const std::string& item, const store::Value& str_value, const store::Value& int_value) {
    db->execute("insert into sys_config (item, str_value, int_value) values (?, ?, ?)", {item, str_value, int_value});
    db->commit();
  }

  struct {
    int64_t filesize_min;
    std::optional<std::string> purge_dir;
    int dev_mode;
    std::string url;
  } saved;
  TempDir tmp;
  std::unique_ptr<store::Db> db;
  CountingListener counter;
};

TEST_F(ConfSet, EmptyTableLoadsDefaultsAndTriesTheFirstRunCountEachTime) {
  store::state.filesize_min = 77;
  store::state.purge_dir = "/stale";
  load();
  EXPECT_EQ(store::state.filesize_min, 0);
  EXPECT_EQ(store::state.purge_dir, std::nullopt);
  EXPECT_EQ(counter.connections(), 1);
  EXPECT_FALSE(has_marker());  // a failed fetch writes nothing

  load();
  EXPECT_EQ(counter.connections(), 2);
  EXPECT_FALSE(has_marker());
}

TEST_F(ConfSet, StoredRowsAreLoadedAndAnExistingMarkerStopsTheFetch) {
  put("filesize_min", store::kNoValue, int64_t{1048576});
  put("purge_dir", std::string("/home/u/archive"), store::kNoValue);
  put("DB_Initialed_Counter", store::kNoValue, int64_t{0});  // only its presence counts
  load();
  EXPECT_EQ(store::state.filesize_min, 1048576);
  EXPECT_EQ(store::state.purge_dir, "/home/u/archive");
  EXPECT_EQ(counter.connections(), 0);
}

TEST_F(ConfSet, DevModeMakesNoFetchButLoadsTheSettings) {
  store::state.dev_mode = 1;
  put("filesize_min", store::kNoValue, int64_t{4096});
  load();
  EXPECT_EQ(store::state.filesize_min, 4096);
  EXPECT_EQ(counter.connections(), 0);
  EXPECT_FALSE(has_marker());
}

// The HTTPS server is an openssl process trusted through SSL_CERT_FILE:
// Linux only.
#ifndef _WIN32
TEST_F(ConfSet, SuccessfulFirstRunCountRecordsTheMarkerOnce) {
  const std::string cert = make_cert(tmp.path(), "srv", "IP:127.0.0.1");
  write_answer(tmp / "first.txt", "200 OK", "thanks\n");
  HttpsServer server(tmp.path(), "srv");
  store::state.counter_url_db_initial = server.url("127.0.0.1", "first.txt");
  {
    ScopedEnv ca("SSL_CERT_FILE", cert);
    store::load_settings(*db);
    ASSERT_TRUE(counter::wait_for_fetches(std::chrono::seconds(20)));
  }
  // The outcome waits while another operation's transaction is open, so
  // the marker is never committed with half of that operation's work.
  db->execute("insert into sys_config (item, int_value) values ('half_done', 1)");
  EXPECT_TRUE(counter::poll(*db));
  EXPECT_FALSE(has_marker());
  db->commit();
  EXPECT_FALSE(counter::poll(*db));

  // Committed: a second connection sees the marker.
  store::Db other(tmp / "conf.db");
  EXPECT_EQ(other.query("select int_value from sys_config where item = 'DB_Initialed_Counter'"),
            (store::Rows{{int64_t{1}}}));

  store::state.counter_url_db_initial = counter.url("https");
  load();
  EXPECT_EQ(counter.connections(), 0);
}

#endif

}  // namespace
