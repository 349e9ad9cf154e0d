// The database's four tables and nine indexes, and their life cycle.
#pragma once

#include <cstdint>
#include <string>

class Db;

void Fn_DB_Initial(Db& db);        // creates every missing table and index, commits
void Fn_DB_DropTable(Db& db);      // drops target_path, target_file, path_stat; commits
void Fn_DB_VACUUM(Db& db);         // commits, "VACUUM main;", commits
int64_t Fn_DB_Getsize(const std::string& DB_File);  // file size; throws when missing
// The statement that creates target_file's index `name` when it is missing
// (as Fn_DB_Initial does). Throws std::invalid_argument for another name.
std::string Fn_Index_SQL(const std::string& name);
