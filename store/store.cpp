// The data store's module-level state.
#include "store/store.h"

namespace store {

Store state;

Db& conn() {
  if (!store::state.conn) throw DbError(1, "no database connection");
  return *store::state.conn;
}

}  // namespace store
