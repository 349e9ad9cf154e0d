// Loading the settings and the first-run marker, on a real database file.
#include <gtest/gtest.h>

#include <chrono>

#include "store/counter.h"
#include "store/db.h"
#include "store/schema.h"
#include "store/settings.h"
#include "store/store.h"
#include "tests/store/local_servers.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace local_servers;

class ConfSet : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = {store.filesize_min, store.purge_dir, store.DevMode, store.CounterURL_DB_Initial};
    db = std::make_unique<Db>(tmp / "conf.db");
    Fn_DB_Initial(*db);
    store.DevMode = 0;
    store.CounterURL_DB_Initial = counter.url("https");  // every fetch fails, and is counted
  }
  void TearDown() override {
    store.filesize_min = saved.filesize_min;
    store.purge_dir = saved.purge_dir;
    store.DevMode = saved.DevMode;
    store.CounterURL_DB_Initial = saved.url;
    Fn_Counter_Shutdown();
  }

  // The settings load, then the background fetch's end and the window's
  // poll that takes its outcome.
  void load() {
    Fn_Conf_Set(*db);
    ASSERT_TRUE(Fn_Counter_Wait(std::chrono::seconds(20)));
    EXPECT_FALSE(Fn_Counter_Poll(*db));
  }

  bool has_marker() {
    return !db->query("select item from sys_config where item = 'DB_Initialed_Counter'").empty();
  }
  void put(const std::string& item, Value str_value, Value int_value) {
    db->execute("insert into sys_config (item, str_value, int_value) values (?, ?, ?)", {item, str_value, int_value});
    db->commit();
  }

  struct {
    int64_t filesize_min;
    std::optional<std::string> purge_dir;
    int DevMode;
    std::string url;
  } saved;
  TempDir tmp;
  std::unique_ptr<Db> db;
  CountingListener counter;
};

TEST_F(ConfSet, EmptyTableLoadsDefaultsAndTriesTheFirstRunCountEachTime) {
  store.filesize_min = 77;
  store.purge_dir = "/stale";
  load();
  EXPECT_EQ(store.filesize_min, 0);
  EXPECT_EQ(store.purge_dir, std::nullopt);
  EXPECT_EQ(counter.connections(), 1);
  EXPECT_FALSE(has_marker());  // a failed fetch writes nothing

  load();
  EXPECT_EQ(counter.connections(), 2);
  EXPECT_FALSE(has_marker());
}

TEST_F(ConfSet, StoredRowsAreLoadedAndAnExistingMarkerStopsTheFetch) {
  put("filesize_min", NoValue, int64_t{1048576});
  put("purge_dir", std::string("/home/u/archive"), NoValue);
  put("DB_Initialed_Counter", NoValue, int64_t{0});  // only its presence counts
  load();
  EXPECT_EQ(store.filesize_min, 1048576);
  EXPECT_EQ(store.purge_dir, "/home/u/archive");
  EXPECT_EQ(counter.connections(), 0);
}

TEST_F(ConfSet, DevModeMakesNoFetchButLoadsTheSettings) {
  store.DevMode = 1;
  put("filesize_min", NoValue, int64_t{4096});
  load();
  EXPECT_EQ(store.filesize_min, 4096);
  EXPECT_EQ(counter.connections(), 0);
  EXPECT_FALSE(has_marker());
}

TEST_F(ConfSet, SuccessfulFirstRunCountRecordsTheMarkerOnce) {
  const std::string cert = make_cert(tmp.path(), "srv", "IP:127.0.0.1");
  write_answer(tmp / "first.txt", "200 OK", "thanks\n");
  HttpsServer server(tmp.path(), "srv");
  store.CounterURL_DB_Initial = server.url("127.0.0.1", "first.txt");
  {
    ScopedEnv ca("SSL_CERT_FILE", cert);
    Fn_Conf_Set(*db);
    ASSERT_TRUE(Fn_Counter_Wait(std::chrono::seconds(20)));
  }
  // The outcome waits while another operation's transaction is open, so
  // the marker is never committed with half of that operation's work.
  db->execute("insert into sys_config (item, int_value) values ('half_done', 1)");
  EXPECT_TRUE(Fn_Counter_Poll(*db));
  EXPECT_FALSE(has_marker());
  db->commit();
  EXPECT_FALSE(Fn_Counter_Poll(*db));

  // Committed: a second connection sees the marker.
  Db other(tmp / "conf.db");
  EXPECT_EQ(other.query("select int_value from sys_config where item = 'DB_Initialed_Counter'"),
            (Rows{{int64_t{1}}}));

  store.CounterURL_DB_Initial = counter.url("https");
  load();
  EXPECT_EQ(counter.connections(), 0);
}

}  // namespace
