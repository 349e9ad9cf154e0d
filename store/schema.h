// The database's four tables and nine indexes, and their life cycle.
#pragma once

#include <cstdint>
#include <string>

namespace store {

class Db;

void create_schema(Db& db);        // creates every missing table and index, commits
void drop_tables(Db& db);      // drops target_path, target_file, path_stat; commits
void vacuum(Db& db);         // commits, "VACUUM main;", commits
int64_t database_file_size(const std::string& db_file);  // file size; throws when missing
// The statement that creates target_file's index `name` when it is missing
// (as create_schema does). Throws std::invalid_argument for another name.
std::string index_sql(const std::string& name);

}  // namespace store
