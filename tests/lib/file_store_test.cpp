// The patient file store in a temporary data folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <fstream>
#include <functional>

#include "expect_helpers.hpp"
#include "lib/file_store.hpp"
#include "temp_dir.hpp"

namespace lgv {
namespace {

namespace fs = std::filesystem;
namespace store = file_store;

// Reads the whole file as raw bytes with no newline translation, so contents holding NUL or 0xff
// bytes compare exactly.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Masking with 07777 keeps only the permission bits (including setuid, setgid and sticky) and
// drops the file-type bits, so a folder compares as 0700 rather than 040700.
unsigned mode_of(const fs::path& p) {
  struct ::stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

// times[0] is the access time and times[1] the modification time. The modification time lands half
// a second past `seconds`, and the listing test expects the whole second back (1700000300 for
// b.pdf), so the store reports seconds without the fraction.
void set_mtime(const fs::path& p, time_t seconds) {
  const struct ::timeval times[2] = {{seconds, 0}, {seconds, 500000}};
  // An ASSERT in a void helper returns only from this helper, not from the calling test, though
  // the test is still marked failed.
  ASSERT_EQ(::utimes(p.c_str(), times), 0);
}

// Sorted so that comparisons with expected name lists do not depend on directory iteration order;
// dot-files and subfolders are included.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Matches only the prefix ".lgv-save-" with its trailing dash, so a name such as ".lgv-saved" is
// not counted. A folder whose name has the prefix is counted too.
std::vector<std::string> temporaries_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (auto& name : names_in(dir)) {
    if (name.starts_with(".lgv-save-")) names.push_back(name);
  }
  return names;
}

// Writes past 1,000 bytes fail with EFBIG (SIGXFSZ ignored) while this lives, for any user.
class SmallFileLimit {
 public:
  // SIGXFSZ is ignored before the limit is lowered, so an oversized write returns EFBIG instead of
  // killing the test process; the old handler is kept for the destructor. Only the soft limit
  // changes and the hard limit is copied unchanged, which is why no privilege is needed.
  SmallFileLimit() : old_handler_(::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    struct ::rlimit small = old_;
    small.rlim_cur = 1000;
    // Tests check this flag so that the failure they see is known to come from the lowered limit.
    applied_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  // The limit is restored before the handler, so no write can meet the small limit while SIGXFSZ
  // already has its default, process-killing action again.
  ~SmallFileLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }
  // Copying is refused because each copy's destructor would restore the saved limit and handler
  // again.
  SmallFileLimit(const SmallFileLimit&) = delete;
  SmallFileLimit& operator=(const SmallFileLimit&) = delete;
  bool applied() const { return applied_; }

 private:
  struct ::rlimit old_ {};
  sighandler_t old_handler_;
  bool applied_ = false;
};

// Runs `save` in a child process that the system kills in the middle of its write (a file-size
// limit of 1 MiB with SIGXFSZ's default action): what a crash mid-save leaves on disk.
void kill_mid_write(const std::function<void()>& save) {
  // Parent and child share the test's temporary folder, so whatever the killed child leaves on
  // disk is what the parent inspects afterwards.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Both the soft and hard core-size limits become zero, so the kill leaves no core file in the
    // working folder.
    const struct ::rlimit no_core { 0, 0 };
    ::setrlimit(RLIMIT_CORE, &no_core);
    // Only the soft file-size limit is lowered, from the limit read back here; SIGXFSZ is then
    // reset to its default so the first write past the limit terminates the child.
    struct ::rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // 1 << 20 is 1,048,576 bytes; the callers save 2 << 20 bytes (2 MiB), so every such write
    // crosses the limit part way.
    limit.rlim_cur = 1 << 20;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_DFL);
    // `save` runs in the child's copy of memory, so its result is lost; only the files it leaves
    // are observed.
    save();
    ::_exit(0);  // not killed: the test below fails
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child that exits normally reports WIFEXITED instead, which makes this assertion fail and
  // prints the raw status.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
}

// Each test gets a fresh temporary folder; `data` names a folder inside it that does not exist
// until a save creates it.
class FileStore : public ::testing::Test {
 protected:
  test::TempDir tmp;
  fs::path data = tmp.path() / "com.lingvale.desktop";  // not created yet: saves make it
};

// The refused names cover empty, "." and "..", both separator kinds, a drive-style colon, the
// characters < > " | ? *, a control character (tab) and an absolute path.
TEST_F(FileStore, PlainComponentRule) {
  for (const char* bad :
       {"", ".", "..", "a/b", "a\\b", "c:", "a<b", "a>b", "a\"b", "a|b", "a?b", "a*b", "tab\there", "/etc"}) {
    EXPECT_FALSE(store::is_plain_component(bad)) << bad;
  }
  // The length argument keeps the embedded NUL; a plain literal would stop at it and test only
  // "nul".
  EXPECT_FALSE(store::is_plain_component(std::string("nul\0x", 5)));
  EXPECT_FALSE(store::is_plain_component(".lgv-save-Ycm5N8"));  // the store's own temporaries
  // Dots are refused only as the whole name "." or ".."; "..." and "a..b.pdf" pass, as do a
  // leading dot, non-ASCII letters and spaces.
  for (const char* good : {"a..b.pdf", "p1", "...", ".hidden", ".lgv-saved", "王芳.pdf", "CLM 1.x12"}) {
    EXPECT_TRUE(store::is_plain_component(good)) << good;
  }
  // The refusal message quotes the name as given.
  EXPECT_EQ(test::error_of(store::check_plain_component("a/b")),
            R"("a/b" is not a valid file or folder name)");
}

// Each name argument of every entry point is checked on its own; save_insurance_card checks all
// three of patient id, side and extension.
TEST_F(FileStore, RefusedNamesTouchNothing) {
  const std::vector<std::uint8_t> bytes{1, 2};
  for (const char* bad : {"..", "a/b", "a\\b", "c:x", ""}) {
    EXPECT_FALSE(store::save_claim_file(data, "p1", bad, "x")) << bad;
    EXPECT_FALSE(store::save_claim_file(data, bad, "f.txt", "x")) << bad;
    EXPECT_FALSE(store::save_patient_file_bytes(data, "p1", bad, bytes)) << bad;
    EXPECT_FALSE(store::read_claim_file(data, "p1", bad)) << bad;
    EXPECT_FALSE(store::delete_claim_file(data, "p1", bad)) << bad;
    EXPECT_FALSE(store::list_claim_files(data, bad)) << bad;
    EXPECT_FALSE(store::save_insurance_card(data, bad, "front", bytes, "jpg")) << bad;
    EXPECT_FALSE(store::save_insurance_card(data, "p1", bad, bytes, "jpg")) << bad;
    EXPECT_FALSE(store::save_insurance_card(data, "p1", "front", bytes, bad)) << bad;
    EXPECT_FALSE(store::ensure_patient_folder(data, bad)) << bad;
  }
  // A refused call must not even create the data folder, so all checks happen before any folder is
  // made.
  EXPECT_FALSE(fs::exists(data));
}

TEST_F(FileStore, SaveReadAndResave) {
  auto path = store::save_claim_file(data, "p1", "claim.x12", "ISA*00~");
  ASSERT_TRUE(path) << test::error_of(path);
  EXPECT_EQ(*path, (data / "claims" / "p1" / "claim.x12").string());
  EXPECT_EQ(store::read_claim_file(data, "p1", "claim.x12").value(), "ISA*00~");
  // Folders and files hold medical records: owner only.
  EXPECT_EQ(mode_of(data), 0700u);
  EXPECT_EQ(mode_of(data / "claims"), 0700u);
  EXPECT_EQ(mode_of(data / "claims" / "p1"), 0700u);
  EXPECT_EQ(mode_of(*path), 0600u);

  // Saving under an existing name returns the same path and replaces the content entirely.
  ASSERT_EQ(store::save_claim_file(data, "p1", "claim.x12", "second").value(), *path);
  EXPECT_EQ(slurp(*path), "second");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(data / "claims" / "p1"), fs::directory_iterator()), 1);

  // Bytes 0 and 255 must pass through unchanged, which text handling could alter.
  const std::vector<std::uint8_t> pdf{'%', 'P', 'D', 'F', 0, 255};
  auto bin = store::save_patient_file_bytes(data, "p1", "soap.pdf", pdf);
  ASSERT_TRUE(bin);
  EXPECT_EQ(slurp(*bin), std::string("%PDF\0\xff", 6));
  // An empty byte vector still creates the file, with size zero.
  ASSERT_TRUE(store::save_patient_file_bytes(data, "p1", "empty.pdf", {}));
  EXPECT_EQ(fs::file_size(data / "claims" / "p1" / "empty.pdf"), 0u);
}

TEST_F(FileStore, FailedResaveKeepsTheOldFile) {
  ASSERT_TRUE(store::save_claim_file(data, "p1", "claim.x12", "good"));
  const fs::path folder = data / "claims" / "p1";
  ::chmod(folder.c_str(), 0500);  // the temporary file cannot be made
  // Under root or with permission-override capabilities the folder stays writable and the failure
  // cannot happen, so the test is skipped instead of failing.
  if (::access(folder.c_str(), W_OK) == 0) GTEST_SKIP() << "running with permission override";
  auto r = store::save_claim_file(data, "p1", "claim.x12", "half");
  ::chmod(folder.c_str(), 0700);
  // Permissions were restored before any assertion runs, so an early return from ASSERT cannot
  // leave the folder read-only for cleanup.
  ASSERT_FALSE(r);
  // OS errors surface as the system's error text followed by "(os error N)" with the errno value.
  EXPECT_EQ(test::error_of(r), "Permission denied (os error 13)");
  EXPECT_EQ(slurp(folder / "claim.x12"), "good");
}

TEST_F(FileStore, WriteFailureKeepsTheOldFileWhole) {
  // A file-size limit makes the write itself fail part way, for any user.
  ASSERT_TRUE(store::save_claim_file(data, "p1", "claim.x12", "good"));
  // The lambda's scope ends the SmallFileLimit before the checks below, so the reads and listing
  // afterwards run under the normal limit again.
  auto r = [&] {
    SmallFileLimit limit;
    EXPECT_TRUE(limit.applied());
    // 5,000 bytes exceed the 1,000-byte limit, so the write fails part way with EFBIG (27).
    return store::save_claim_file(data, "p1", "claim.x12", std::string(5000, 'x'));
  }();
  ASSERT_FALSE(r);
  EXPECT_EQ(test::error_of(r), "File too large (os error 27)");
  EXPECT_EQ(slurp(data / "claims" / "p1" / "claim.x12"), "good");
  // A single entry means the partly written temporary was removed, not left beside the old file.
  EXPECT_EQ(std::distance(fs::directory_iterator(data / "claims" / "p1"), fs::directory_iterator()), 1);
}

TEST_F(FileStore, SavingOverAFolderFailsAndLeavesNoTemporaryFile) {
  // A folder occupies the target name, so the save cannot put a file there.
  fs::create_directories(data / "claims" / "p1" / "dir.pdf");
  auto r = store::save_claim_file(data, "p1", "dir.pdf", "x");
  ASSERT_FALSE(r);
  EXPECT_EQ(test::error_of(r), "Is a directory (os error 21)");
  // The one remaining entry is the folder itself: the temporary made for the failed save is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(data / "claims" / "p1"), fs::directory_iterator()), 1);
}

TEST_F(FileStore, ReadFailures) {
  // A read of a missing file fails with ENOENT and, as the next check shows, creates no folders.
  auto missing = store::read_claim_file(data, "p1", "none.x12");
  EXPECT_EQ(test::error_of(missing), "No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(data));
  // "caf\xe9" is not valid UTF-8; the save writes it as raw bytes, but reading a claim file as
  // text refuses it.
  ASSERT_TRUE(store::save_claim_file(data, "p1", "latin1.txt", "caf\xe9"));
  EXPECT_EQ(test::error_of(store::read_claim_file(data, "p1", "latin1.txt")),
            "stream did not contain valid UTF-8");
  fs::create_directories(data / "claims" / "p1" / "sub");
  // Reading a name that is a folder fails with EISDIR rather than returning empty text.
  EXPECT_EQ(test::error_of(store::read_claim_file(data, "p1", "sub")), "Is a directory (os error 21)");
}

TEST_F(FileStore, ListingNewestFirstWithTiesInListingOrder) {
  // A patient with no folder lists as empty, not as an error.
  EXPECT_TRUE(store::list_claim_files(data, "nobody").value().empty());
  for (const char* name : {"a.x12", "b.pdf", "c.pdf", "d.pdf"}) {
    ASSERT_TRUE(store::save_claim_file(data, "p1", name, name));
  }
  const fs::path folder = data / "claims" / "p1";
  // b.pdf is newest, c.pdf and d.pdf tie one step older, and a.x12 is oldest, which fixes the
  // expected order b, {c, d}, a.
  set_mtime(folder / "a.x12", 1700000000);
  set_mtime(folder / "b.pdf", 1700000300);
  set_mtime(folder / "c.pdf", 1700000100);
  set_mtime(folder / "d.pdf", 1700000100);
  // Neither a subfolder nor a dangling symlink is listed, which is why exactly four entries are
  // expected.
  fs::create_directories(folder / "subfolder");
  fs::create_symlink("missing-target", folder / "dangling");

  auto list = store::list_claim_files(data, "p1");
  ASSERT_TRUE(list) << test::error_of(list);
  ASSERT_EQ(list->size(), 4u);
  // ClaimFile holds name, full path, size and modification seconds; the size is 5 because each
  // file's content is its own name, "b.pdf".
  EXPECT_EQ((*list)[0], (ClaimFile{"b.pdf", (folder / "b.pdf").string(), 5, 1700000300}));
  // c and d share a time: they keep the order the folder listing gave them.
  std::vector<std::string> names;
  for (const auto& f : *list) names.push_back(f.filename);
  // The expected order of the tied pair is read from the folder's own iteration order, which the
  // filesystem decides, so the store's sort must keep ties in listing order.
  std::vector<std::string> listed;
  for (const auto& e : fs::directory_iterator(folder)) {
    const auto n = e.path().filename().string();
    if (n == "c.pdf" || n == "d.pdf") listed.push_back(n);
  }
  EXPECT_EQ(names[1], listed[0]);
  EXPECT_EQ(names[2], listed[1]);
  EXPECT_EQ(names[3], "a.x12");

  // Saving again moves the file to the head: its last-write time is now the newest.
  ASSERT_TRUE(store::save_claim_file(data, "p1", "a.x12", "new"));
  // The fresh save's modification time is now, later than every fixed time set above, so a.x12
  // moves from last to first.
  EXPECT_EQ(store::list_claim_files(data, "p1").value().front().filename, "a.x12");
}

TEST_F(FileStore, SavesCutShortLeaveNothingThePractitionerSeesAndNothingForLong) {
  ASSERT_TRUE(store::save_claim_file(data, "p1", "claim.x12", "good"));
  // 2 << 20 is 2 MiB, twice the child's size limit.
  const std::string big(2 << 20, 'x');
  kill_mid_write([&] { (void)store::save_claim_file(data, "p1", "claim.x12", big); });
  const fs::path folder = data / "claims" / "p1";
  const auto left = temporaries_in(folder);
  ASSERT_EQ(left.size(), 1u);  // the half-written save, as a crash leaves it

  // The leftover's name carries the store's prefix, so even reading it by name is refused.
  EXPECT_FALSE(store::read_claim_file(data, "p1", left[0]));
  // Listing hides the unlocked leftover and also removes it, as the folder contents checked below
  // show.
  auto list = store::list_claim_files(data, "p1");
  ASSERT_TRUE(list) << test::error_of(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].filename, "claim.x12");
  EXPECT_EQ(slurp(folder / "claim.x12"), "good");
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"claim.x12"});  // the leftover is gone

  // The next save into the folder takes its leftovers away too, and so does opening it.
  kill_mid_write([&] { (void)store::save_claim_file(data, "p1", "soap.pdf", big); });
  ASSERT_EQ(temporaries_in(folder).size(), 1u);
  ASSERT_TRUE(store::save_claim_file(data, "p1", "other.x12", "x"));
  EXPECT_TRUE(temporaries_in(folder).empty());
  kill_mid_write([&] { (void)store::save_claim_file(data, "p1", "soap.pdf", big); });
  // Opening the patient folder performs the same sweep.
  ASSERT_TRUE(store::ensure_patient_folder(data, "p1"));
  EXPECT_TRUE(temporaries_in(folder).empty());

  // Card images: the next card saved clears the folder's leftovers.
  const std::vector<std::uint8_t> card(2 << 20, 0xFF);
  kill_mid_write([&] { (void)store::save_insurance_card(data, "p1", "front", card, "jpg"); });
  // The one entry counted here is the pending folder itself, whose name carries the prefix; after
  // the next card save even that folder is gone.
  ASSERT_EQ(temporaries_in(data / "cards").size(), 1u);
  // The sweep covers the whole cards folder: a save for a different patient clears p1's leftover.
  // Cards are named <patient>_<side>.<ext>.
  ASSERT_TRUE(store::save_insurance_card(data, "p2", "back", std::vector<std::uint8_t>{0xFF, 0xD8}, "jpg"));
  EXPECT_EQ(names_in(data / "cards"), std::vector<std::string>{"p2_back.jpg"});
}

TEST_F(FileStore, TemporaryOfASaveStillRunningIsNeverListedNorRemoved) {
  ASSERT_TRUE(store::save_claim_file(data, "p1", "claim.x12", "good"));
  // A temporary-shaped file made by hand stands for one belonging to another process's save in
  // progress.
  const fs::path live = data / "claims" / "p1" / ".lgv-save-Ycm5N8";
  std::ofstream(live) << "being written";
  // Another process's save holds its temporary file locked while it writes it.
  const int fd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  auto list = store::list_claim_files(data, "p1");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].filename, "claim.x12");
  // While locked, the temporary is neither listed nor removed.
  EXPECT_TRUE(fs::exists(live));
  ::close(fd);  // that save ended without renaming it: now a leftover
  EXPECT_EQ(store::list_claim_files(data, "p1").value().size(), 1u);
  // Once unlocked, the next listing treats the file as a leftover and removes it.
  EXPECT_FALSE(fs::exists(live));
  // The name belongs to the store: no caller may write, read or remove such a file.
  EXPECT_FALSE(store::save_claim_file(data, "p1", ".lgv-save-abc", "x"));
  EXPECT_FALSE(store::delete_claim_file(data, "p1", ".lgv-save-abc"));
}

TEST_F(FileStore, CardSavesWriteTheirTemporariesInAFolderOfTheirOwn) {
  // What a crash leaves is inside the temporaries' own folder, never among the cards: sweeping it
  // reads that small folder, not every card.
  const fs::path cards = data / "cards";
  // Card saves write their temporaries in this subfolder of cards.
  const fs::path pending = cards / ".lgv-save-pending";
  const std::vector<std::uint8_t> card(2 << 20, 0xFF);
  kill_mid_write([&] { (void)store::save_insurance_card(data, "p1", "front", card, "jpg"); });
  // After the crash the cards folder holds only the pending folder, so no half-written image lies
  // among the cards.
  EXPECT_EQ(names_in(cards), std::vector<std::string>{".lgv-save-pending"});
  ASSERT_EQ(temporaries_in(pending).size(), 1u);
  // Neither the folder nor the leftover in it is ever a card.
  EXPECT_EQ(store::card_path(data, std::string(".lgv-save-pending")).value(), std::nullopt);
  EXPECT_EQ(store::card_path(data, ".lgv-save-pending/" + temporaries_in(pending)[0]).value(), std::nullopt);

  // A save still running elsewhere holds its temporary locked: the next save keeps it and its folder.
  const fs::path live = pending / ".lgv-save-Ycm5N8";
  std::ofstream(live) << "being written";
  const int fd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // The next card save removes unlocked leftovers from the pending folder but keeps the locked
  // temporary, and with it the folder.
  ASSERT_TRUE(store::save_insurance_card(data, "p1", "back", std::vector<std::uint8_t>{1, 2}, "png"));
  EXPECT_EQ(names_in(pending), std::vector<std::string>{".lgv-save-Ycm5N8"});  // the crashed one is gone
  ::close(fd);
  // With the lock released, this save sweeps the last temporary and then the empty pending folder,
  // leaving only the two cards.
  ASSERT_TRUE(store::save_insurance_card(data, "p1", "front", std::vector<std::uint8_t>{3}, "png"));
  // The crashed front save never produced a card, so only these two names exist.
  EXPECT_EQ(names_in(cards), (std::vector<std::string>{"p1_back.png", "p1_front.png"}));
  EXPECT_EQ(slurp(cards / "p1_front.png"), "\x03");
  EXPECT_EQ(mode_of(cards / "p1_front.png"), 0600u);
}

TEST_F(FileStore, RefusedSaveChangesNothingOnDisk) {
  // 300 bytes is longer than the usual 255-byte name limit of Linux filesystems, so any path using
  // it fails with ENAMETOOLONG (36).
  const std::string long_name(300, 'n');
  const std::vector<std::uint8_t> bytes{1, 2};
  // Each case pairs a label for failure output with a call that returns its error text.
  const std::pair<const char*, std::function<std::string()>> cases[] = {
      {"claim file name", [&] { return test::error_of(store::save_claim_file(data, "p1", long_name, "x")); }},
      {"document name",
       [&] { return test::error_of(store::save_patient_file_bytes(data, "p1", long_name, bytes)); }},
      {"patient id", [&] { return test::error_of(store::save_claim_file(data, long_name, "a.x12", "x")); }},
      {"card side",
       [&] { return test::error_of(store::save_insurance_card(data, "p1", long_name, bytes, "jpg")); }},
      {"folder opening", [&] { return test::error_of(store::ensure_patient_folder(data, long_name)); }},
  };
  for (const auto& [what, save] : cases) {
    EXPECT_EQ(save(), "File name too long (os error 36)") << what;
    // The over-long name is rejected before any folder is created, for all five callers.
    EXPECT_FALSE(fs::exists(data)) << what;  // not even the data folder
  }
  // A write that fails part way, into folders made for it: they go again.
  ASSERT_TRUE(store::save_claim_file(data, "p1", "a.x12", "x"));
  auto r = [&] {
    SmallFileLimit limit;
    EXPECT_TRUE(limit.applied());
    return store::save_claim_file(data, "p2", "claim.x12", std::string(5000, 'x'));
  }();
  EXPECT_EQ(test::error_of(r), "File too large (os error 27)");
  // Only p1 remains: the p2 folder created for the failed save was removed, while the older claims
  // folder stayed.
  EXPECT_EQ(names_in(data / "claims"), std::vector<std::string>{"p1"});
}

TEST_F(FileStore, ListedNamesThatAreNotUtf8) {
  fs::create_directories(data / "claims" / "p1");
  // A lone 0xff byte is not valid UTF-8, so the file name cannot be shown as is.
  std::ofstream(data / "claims" / "p1" / "bad\xff.pdf") << "x";
  auto list = store::list_claim_files(data, "p1");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  // The invalid byte is replaced by U+FFFD, whose UTF-8 form is EF BF BD, in both the name and the
  // path.
  EXPECT_EQ((*list)[0].filename, "bad\xEF\xBF\xBD.pdf");
  EXPECT_EQ((*list)[0].path, (data / "claims" / "p1").string() + "/bad\xEF\xBF\xBD.pdf");
}

TEST_F(FileStore, ListingFailures) {
  fs::create_directories(data / "claims");
  // A patient "folder" that is really a file is reported as ENOTDIR.
  std::ofstream(data / "claims" / "file-not-folder") << "x";
  EXPECT_EQ(test::error_of(store::list_claim_files(data, "file-not-folder")),
            "Not a directory (os error 20)");
  // "claims" itself a file: the folder is absent, not an error.
  test::TempDir other;
  // Here the file stands at the claims level instead, and listing answers empty rather than with
  // the ENOTDIR seen just above.
  std::ofstream(other.path() / "claims") << "x";
  EXPECT_TRUE(store::list_claim_files(other.path(), "p1").value().empty());
  // Only absence counts as absent: an unreadable folder is an error.
  fs::create_directories(data / "claims" / "locked" / "inner");
  ::chmod((data / "claims" / "locked").c_str(), 0);
  // Under root the folder stays readable and no error can be provoked, so the check runs only when
  // access really fails.
  if (::access((data / "claims" / "locked").c_str(), R_OK) != 0) {
    EXPECT_EQ(test::error_of(store::list_claim_files(data, "locked")), "Permission denied (os error 13)");
  }
  ::chmod((data / "claims" / "locked").c_str(), 0700);
}

TEST_F(FileStore, LookupFailuresOtherThanAbsenceAreErrors) {
  // A name too long for the system: the file cannot be looked up, so nothing is reported done.
  const std::string long_name(300, 'n');
  fs::create_directories(data / "claims" / "p1");
  // The too-long name is reported as an error rather than as the success an absent file gives.
  EXPECT_EQ(test::error_of(store::delete_claim_file(data, "p1", long_name)),
            "File name too long (os error 36)");
  EXPECT_EQ(test::error_of(store::list_claim_files(data, long_name)), "File name too long (os error 36)");
  fs::create_directories(data / "claims");
  // A symlink named "loop" pointing at "loop" resolves back to itself, so resolution fails with
  // ELOOP (40).
  fs::create_symlink("loop", data / "claims" / "loop");
  EXPECT_EQ(test::error_of(store::list_claim_files(data, "loop")),
            "Too many levels of symbolic links (os error 40)");
}

TEST_F(FileStore, Delete) {
  ASSERT_TRUE(store::save_claim_file(data, "p1", "a.x12", "x"));
  // Delete is idempotent, so deleting again succeeds.
  EXPECT_TRUE(store::delete_claim_file(data, "p1", "a.x12"));
  EXPECT_FALSE(fs::exists(data / "claims" / "p1" / "a.x12"));
  EXPECT_TRUE(store::delete_claim_file(data, "p1", "a.x12"));  // already gone: success
  // A patient with no folder at all also counts as already deleted.
  EXPECT_TRUE(store::delete_claim_file(data, "nobody", "a.x12"));
  fs::create_directories(data / "claims" / "p1" / "sub");
  // A folder under the given name is left in place and reported as EISDIR.
  EXPECT_EQ(test::error_of(store::delete_claim_file(data, "p1", "sub")), "Is a directory (os error 21)");
  // A delete that cannot look is not reported as done.
  ASSERT_TRUE(store::save_claim_file(data, "p2", "keep.pdf", "x"));
  ::chmod((data / "claims" / "p2").c_str(), 0);
  // Mode 0 removes search permission, so the file inside cannot be looked up; the check is skipped
  // when privileges bypass this.
  if (::access((data / "claims" / "p2").c_str(), X_OK) != 0) {
    EXPECT_EQ(test::error_of(store::delete_claim_file(data, "p2", "keep.pdf")),
              "Permission denied (os error 13)");
  }
  ::chmod((data / "claims" / "p2").c_str(), 0700);
  // The refused delete removed nothing.
  EXPECT_TRUE(fs::exists(data / "claims" / "p2" / "keep.pdf"));
}

TEST_F(FileStore, InsuranceCards) {
  const std::vector<std::uint8_t> jpg{0xFF, 0xD8};
  // The result is the card's file name alone, not a full path.
  EXPECT_EQ(store::save_insurance_card(data, "p1", "front", jpg, "jpg").value(), "p1_front.jpg");
  // A different extension makes a separate file: the jpg card stays, as the next line checks.
  EXPECT_EQ(store::save_insurance_card(data, "p1", "front", jpg, "png").value(), "p1_front.png");
  EXPECT_TRUE(fs::exists(data / "cards" / "p1_front.jpg"));
  EXPECT_EQ(mode_of(data / "cards"), 0700u);
  EXPECT_EQ(mode_of(data / "cards" / "p1_front.png"), 0600u);

  // card_path maps a stored card name to its full path inside the cards folder.
  EXPECT_EQ(store::card_path(data, std::string("p1_front.jpg")).value(),
            (data / "cards" / "p1_front.jpg").string());
  // No name, an empty name, a path leading out of the cards folder and a missing file all give a
  // successful empty value; `.value()` would throw on an error result.
  EXPECT_EQ(store::card_path(data, std::nullopt).value(), std::nullopt);
  EXPECT_EQ(store::card_path(data, std::string("")).value(), std::nullopt);
  EXPECT_EQ(store::card_path(data, std::string("../lgv_patients.db")).value(), std::nullopt);
  EXPECT_EQ(store::card_path(data, std::string("gone.jpg")).value(), std::nullopt);
}

TEST_F(FileStore, PatientFolder) {
  // patient_claims_dir only computes the path and creates nothing, as the next check shows.
  EXPECT_EQ(store::patient_claims_dir(data, "p1"), (data / "claims" / "p1").string());
  EXPECT_FALSE(fs::exists(data));
  auto folder = store::ensure_patient_folder(data, "p1");
  ASSERT_TRUE(folder);
  EXPECT_TRUE(fs::is_directory(*folder));
  std::ofstream(data / "claims" / "p2") << "x";
  // A file already at the patient folder's name makes the folder creation fail with EEXIST (17).
  EXPECT_EQ(test::error_of(store::ensure_patient_folder(data, "p2")), "File exists (os error 17)");
}

}  // namespace
}  // namespace lgv
