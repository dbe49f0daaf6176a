/*
 * Runs the three start-up steps in a fixed order: it resolves the data folder, creates it, then
 * opens the database inside it. It stops at the first failure with that step's message followed by
 * the underlying reason.
 */
#include "lib/setup_hook.hpp"

#include "base/files.hpp"

namespace lgv {

std::expected<std::unique_ptr<db::Database>, std::string> setup_hook(const EnvLookup& env,
                                                                     const db::OpenOptions& options) {
  auto dir = resolve_app_data_dir(env);
  if (!dir) {
    return std::unexpected(std::string(kNoAppDataDir) +
                           ": neither XDG_DATA_HOME nor HOME names an absolute folder");
  }
  if (int err = create_private_dirs(*dir); err != 0) {
    return std::unexpected(std::string(kCreateAppDataDirFailed) + ": " + os_error_text(err));
  }
  auto database = db::Database::open(*dir, options);
  if (!database) {
    return std::unexpected(std::string(kInitDatabaseFailed) + ": " + database.error().message);
  }
  return std::move(*database);
}

}  // namespace lgv
