// The database's four tables and nine indexes, and their life cycle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace store {

class Db;

void create_schema(Db& db);  // creates every missing table and index, commits
void drop_tables(Db& db);    // drops target_path, target_file, path_stat; commits
// Commits, "VACUUM main;", commits. With `keep_alive` the window's thread
// calls it about every 50 ms meanwhile, and a stop request (the window
// closed) interrupts the compaction, leaving the file as it was, and ends
// it with OperationStopped.
void vacuum(Db& db, const std::function<void()>& keep_alive = {});
int64_t database_file_size(const std::string& db_file);  // file size; throws when missing
// The statement that creates target_file's index `name` when it is missing
// (as create_schema does). Throws std::invalid_argument for another name.
std::string index_sql(const std::string& name);

}  // namespace store
