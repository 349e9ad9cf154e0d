// The data store's module-level state.
#include "store/store.h"

Store store;

Db& conn() {
  if (!store.conn) throw DbError(1, "no database connection");
  return *store.conn;
}
