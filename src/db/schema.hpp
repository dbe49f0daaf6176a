// The base schema, applied whole at every start, and the migration chain to version 6.
#pragma once

#include <sqlite3.h>

#include "db/error.hpp"

namespace lgv::db {

extern const char* const SCHEMA_SQL;

// Reads PRAGMA user_version and runs every missing step, in order, each as a plain batch.
Result<void> migrate(sqlite3* conn);

}  // namespace lgv::db
