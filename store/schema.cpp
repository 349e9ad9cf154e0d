// The database schema: create what is missing, drop the data tables,
// compact the file, measure it.
#include "store/schema.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "platform/file_access.h"
#include "store/db.h"
#include "store/stop_request.h"

namespace store {

namespace {

struct FileIndex {
  const char* name;
  const char* column;
};
// The indexes of target_file, in the order they were first created.
constexpr FileIndex kFileIndexes[] = {
    {"hashchecksum_idx", "hashchecksum"}, {"pathname_idx", "pathname"},     {"scan_tag_idx", "scan_tag"},
    {"pathnamel1_idx", "pathnamel1"},     {"pathnamel2_idx", "pathnamel2"}, {"pathnamel3_idx", "pathnamel3"},
    {"pathnamel4_idx", "pathnamel4"},
};

}  // namespace

std::string index_sql(const std::string& name) {
  for (const FileIndex& index : kFileIndexes)
    if (name == index.name)
      return std::string("create index IF NOT EXISTS ") + index.name + " on target_file (" + index.column + ");";
  throw std::invalid_argument("no index of target_file is named " + name);
}

void create_schema(Db& db) {
  // Every statement leaves an existing table or index untouched; the
  // schema is never migrated.
  static const char* const data_tables[] = {
      "create table IF NOT EXISTS target_path ("
      " pathname text primary key not null unique,"
      " markedtime timestamp DEFAULT CURRENT_TIMESTAMP,"
      " finishedtime timestamp)",
      "create table IF NOT EXISTS target_file ("
      " filename text primary key not null unique,"
      " pathname text,"
      " pathnamel1 text,"
      " pathnamel2 text,"
      " pathnamel3 text,"
      " pathnamel4 text,"
      " inserttime timestamp DEFAULT CURRENT_TIMESTAMP,"
      " hashchecksum text,"
      " modifytime timestamp,"
      " filesize integer,"
      " dup_count integer,"
      " scan_tag text)",
      "create table IF NOT EXISTS path_stat ("
      " pathname text primary key not null unique,"
      " datavalid integer,"
      " dup_count integer,"
      " dup_size integer,"
      " subdir_count integer,"
      " alldir_count integer,"
      " file_count integer,"
      " filesize_sum integer,"
      " filesize_curr_sum integer,"
      " hashchecksum_count integer)",
  };
  static const char* const settings_table[] = {
      "create table IF NOT EXISTS sys_config ("
      " item text primary key not null unique,"
      " str_value text,"
      " int_value integer)",
      "create index IF NOT EXISTS config_item_idx on sys_config (item);",
  };
  for (const char* sql : data_tables) db.execute(sql);
  for (const FileIndex& index : kFileIndexes) db.execute(index_sql(index.name));
  db.execute("create index IF NOT EXISTS path_stat_pathname_idx on path_stat (pathname);");
  for (const char* sql : settings_table) db.execute(sql);
  db.commit();
}

void drop_tables(Db& db) {
  // No IF EXISTS: a missing table fails its drop, and the later drops and
  // the commit do not run. sys_config (the settings) is kept.
  db.execute("drop table target_path;");
  db.execute("drop table target_file;");
  db.execute("drop table path_stat;");
  db.commit();
}

void vacuum(Db& db, const std::function<void()>& keep_alive) {
  // VACUUM cannot run inside a transaction; the first commit ends one that
  // any operation left open.
  db.commit();
  // One statement that cannot be split: it runs over a connection of its
  // own on a thread of its own. That leaves this connection idle, so the
  // handlers that keep_alive lets run may use it as at any other time
  // (their writes wait for the VACUUM's lock as for another window's),
  // which a progress handler inside a statement of this connection could
  // never allow. That connection keeps its temporary store in a file, so
  // the compacted copy that VACUUM builds there does not take as much
  // memory as the whole database. An interrupted VACUUM is rolled back.
  std::function<void()> answer;
  if (keep_alive)
    answer = [&keep_alive] {
      keep_alive();
      stop_here_if_requested();
    };
  db.execute_apart("VACUUM main;", answer);
  db.commit();
  // With write-ahead logging the compacted pages sit in the log until a
  // checkpoint; copy them back now so the file itself shrinks. The copy and
  // its sync run on the connection's background thread, the window
  // answering meanwhile; a close then leaves it to finish before the
  // connection closes.
  db.checkpoint_truncating(answer);
}

int64_t database_file_size(const std::string& db_file) {
  // The database's committed pages live in the file and, until the next
  // checkpoint, in its write-ahead log beside it, which is cut back to a few
  // MiB once an operation's writes are copied into the file; both are what
  // the data occupies on disk. A missing database file fails.
  platform::FileStatus file, log;
  if (!platform::status_of_path(db_file, platform::Links::follow, file))
    throw std::system_error(errno, std::generic_category(), db_file);
  int64_t size = file.size;
  if (platform::status_of_path(db_file + "-wal", platform::Links::follow, log)) size += log.size;
  return size;
}

}  // namespace store
