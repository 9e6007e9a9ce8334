// What the file services ask of the system, seen through wrappers that the
// linker puts around those calls in this test program only: data reaches
// the disk before the writer reports success, an in-place write makes sure
// of its space before its first byte, and the reader reads no more than it
// keeps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files/files.h"
#include "support/temp_dir.h"

namespace {
// The wrappers below serve the whole test program, so they note calls only while this is set,
// around the one operation under test.
bool recording = false;
std::vector<std::string> calls;
size_t bytesRead = 0;

// Runs before the real call, so a call that then fails is listed too. The kind of descriptor is
// added because the order of flushing a file and its directory is what matters.
void Record(const std::string& call, int fd) {
  if (!recording) return;
  struct stat st {};
  fstat(fd, &st);
  calls.push_back(call + (S_ISDIR(st.st_mode) ? " directory" : " file"));
}
}  // namespace

extern "C" {
// With the linker's wrap option, a call to fsync goes to __wrap_fsync, and __real_fsync reaches
// the system's own.
int __real_fsync(int fd);
ssize_t __real_write(int fd, const void* buf, size_t n);
ssize_t __real_pwrite(int fd, const void* buf, size_t n, off_t at);
int __real_fallocate(int fd, int mode, off_t at, off_t len);
int __real_ftruncate(int fd, off_t len);
int __real_renameat(int from, const char* a, int to, const char* b);
ssize_t __real_read(int fd, void* buf, size_t n);

int __wrap_fsync(int fd) {
  Record("fsync", fd);
  return __real_fsync(fd);
}
ssize_t __wrap_write(int fd, const void* buf, size_t n) {
  Record("write", fd);
  return __real_write(fd, buf, n);
}
ssize_t __wrap_pwrite(int fd, const void* buf, size_t n, off_t at) {
  Record("pwrite", fd);
  return __real_pwrite(fd, buf, n, at);
}
int __wrap_fallocate(int fd, int mode, off_t at, off_t len) {
  Record("fallocate", fd);
  return __real_fallocate(fd, mode, at, len);
}
int __wrap_ftruncate(int fd, off_t len) {
  Record("ftruncate", fd);
  return __real_ftruncate(fd, len);
}
int __wrap_renameat(int from, const char* a, int to, const char* b) {
  // The descriptor here is the directory that the old name is relative to, so the expected entry
  // is "renameat directory".
  Record("renameat", from);
  return __real_renameat(from, a, to, b);
}
ssize_t __wrap_read(int fd, void* buf, size_t n) {
  // Counted after the call, since a read may return less than was asked for; an error (-1) and end
  // of file (0) add nothing.
  ssize_t got = __real_read(fd, buf, n);
  if (recording && got > 0) bytesRead += static_cast<size_t>(got);
  return got;
}
}

namespace {

using V = std::vector<std::string>;

std::vector<std::string> CallsOfWriting(const std::string& path, const std::string& bytes) {
  calls.clear();
  // Recording ends before the result is checked, so nothing the test framework writes can enter
  // the list.
  recording = true;
  std::string reason = plat::ReplaceFile(path, bytes);
  recording = false;
  EXPECT_EQ(reason, "");
  return calls;
}

TEST(FileWriterOrder, DataReachesTheDiskBeforeSuccessOnBothRoads) {
  testing_support::TempDir dir;
  dir.Write("F", "old");
  EXPECT_EQ(CallsOfWriting("F", "new text"),
            (V{"write file", "fsync file", "renameat directory", "fsync directory"}))
      << "by rename: the file flushed before the rename, the directory after it";
  // With a second name, a rename would leave G on the old contents, so the writer has to change
  // the file in place. The new text is also longer, 15 bytes against 8, so it needs more space
  // than the file has.
  ASSERT_EQ(link("F", "G"), 0);
  EXPECT_EQ(CallsOfWriting("F", "longer new text"),
            (V{"fallocate file", "pwrite file", "fsync file", "ftruncate file", "fsync file"}))
      << "in place: the space made sure of before the first byte changes";
}

TEST(FileReaderCalls, AHugeFileIsReadNoFurtherThanWhatIsKept) {
  testing_support::TempDir dir;
  dir.Write("R", "r");
  // Extending the file this way leaves a hole after "r", so the 838,860,800 bytes take almost no
  // disk space.
  ASSERT_EQ(truncate((dir.path() + "/R").c_str(), 800LL << 20), 0);
  bytesRead = 0;
  recording = true;
  plat::ReadResult r = plat::ReadFile(dir.path() + "/R", 31998);
  recording = false;
  ASSERT_TRUE(r.bytes) << r.reason;
  EXPECT_FALSE(r.whole);
  EXPECT_EQ(r.bytes->size(), 31998u);
  EXPECT_EQ(bytesRead, 31999u) << "the kept bytes and one to tell that more follow";
}

}  // namespace
