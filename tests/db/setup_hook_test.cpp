// The start-up hook and the application-data folder it resolves.
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "fixture.hpp"
#include "lib/setup_hook.hpp"

namespace lgv {
namespace {

using test::TempDir;

// Tests how the application-data folder is chosen from environment variables and what the start-up
// hook does with it: creating folders and the store file with private permissions, leaving an
// existing folder alone, and the text of each fatal error. env_of builds an EnvLookup from a fixed
// map, so each case controls exactly which variables exist and nothing is read from the real
// environment. A name missing from the map reads as absent.
EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

struct DirCase {
  const char* name;
  std::map<std::string, std::string> env;
  std::optional<std::string> expected;
};

TEST(AppDataDir, XdgDataHomeWhenAbsoluteElseHome) {
  // XDG_DATA_HOME is used only when it is an absolute path. An empty or relative value falls back
  // to HOME plus .local/share, and without an absolute HOME there is no folder.
  const DirCase cases[] = {
      {"xdg_absolute", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/data/com.lingvale.desktop"},
      {"xdg_relative",
       {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
       "/home/u/.local/share/com.lingvale.desktop"},
      {"xdg_empty",
       {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
       "/home/u/.local/share/com.lingvale.desktop"},
      {"home_only", {{"HOME", "/home/u"}}, "/home/u/.local/share/com.lingvale.desktop"},
      {"home_relative", {{"HOME", "u"}}, std::nullopt},
      {"nothing", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    auto dir = resolve_app_data_dir(env_of(c.env));
    EXPECT_EQ(dir ? std::optional<std::string>(dir->string()) : std::nullopt, c.expected) << c.name;
  }
}

mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  // Only the permission bits are kept, so file type bits do not affect the comparison.
  return st.st_mode & 0777;
}

TEST(SetupHook, CreatesPrivateFoldersAndOpensTheStore) {
  TempDir tmp;
  const auto xdg = tmp.path() / "new" / "share";
  std::ostringstream log;
  // Neither folder above the app folder exists yet, so the hook has to create the whole chain.
  auto db = setup_hook(env_of({{"XDG_DATA_HOME", xdg.string()}}), {.log = &log});
  ASSERT_TRUE(db.has_value()) << db.error();
  const auto dir = xdg / "com.lingvale.desktop";
  EXPECT_EQ((*db)->data_dir(), dir);
  // Every folder the hook creates, including the intermediate ones, gets mode 0700, and the store
  // file gets 0600.
  for (const auto& p : {tmp.path() / "new", xdg, dir}) EXPECT_EQ(mode_of(p), 0700u) << p;
  EXPECT_EQ(mode_of(dir / "lgv_patients.db"), 0600u);
  EXPECT_EQ((*db)->get_patient_count().value_or(-1), 0);
}

TEST(SetupHook, ExistingFolderIsAcceptedAndLeftAsItIs) {
  TempDir tmp;
  const auto dir = tmp.path() / "com.lingvale.desktop";
  std::filesystem::create_directory(dir);
  ::chmod(dir.c_str(), 0750);
  std::ostringstream log;
  auto db = setup_hook(env_of({{"XDG_DATA_HOME", tmp.path().string()}}), {.log = &log});
  ASSERT_TRUE(db.has_value()) << db.error();
  EXPECT_EQ(mode_of(dir), 0750u);
}

TEST(SetupHook, FatalMessages) {
  TempDir tmp;
  // Each setup makes one step of the hook fail: a plain file where XDG_DATA_HOME should be a
  // folder, a plain file where the app folder goes, and a store file filled with 4096 bytes that
  // are not a database.
  std::ofstream(tmp.path() / "blocker") << "a file where a folder belongs";
  std::filesystem::create_directory(tmp.path() / "bad");
  std::ofstream(tmp.path() / "bad" / "com.lingvale.desktop") << "";
  std::filesystem::create_directories(tmp.path() / "corrupt" / "com.lingvale.desktop");
  std::ofstream(tmp.path() / "corrupt" / "com.lingvale.desktop" / "lgv_patients.db")
      << std::string(4096, 'x');

  // With no variables set, the folder lookup fails before anything is created. The os error
  // numbers come from the creation step, which fails with not-a-directory or file-exists.
  const std::pair<std::map<std::string, std::string>, std::string> cases[] = {
      {{}, "Failed to get app data directory: "},
      {{{"XDG_DATA_HOME", (tmp.path() / "blocker").string()}},
       "Failed to create app data directory: Not a directory (os error 20)"},
      {{{"XDG_DATA_HOME", (tmp.path() / "bad").string()}},
       "Failed to create app data directory: File exists (os error 17)"},
      {{{"XDG_DATA_HOME", (tmp.path() / "corrupt").string()}},
       "Failed to initialize database: file is not a database"},
  };
  for (const auto& [env, prefix] : cases) {
    std::ostringstream log;
    auto db = setup_hook(env_of(env), {.log = &log});
    ASSERT_FALSE(db.has_value()) << prefix;
    // rfind from position 0 is a prefix test, so any detail after the expected text is allowed.
    EXPECT_EQ(db.error().rfind(prefix, 0), 0u) << db.error();
  }
}

}  // namespace
}  // namespace lgv
