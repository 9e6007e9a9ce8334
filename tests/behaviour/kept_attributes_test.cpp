// The writer keeps what a file is beyond its bytes (its ACL, extended
// attributes, file attributes, owner, group and mode) on both of its roads,
// as the system's own tools show them, or refuses to write it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/files/files.h"
#include "support/ordinary_user.h"
#include "support/scratch_mount.h"
#include "support/temp_dir.h"
#include "support/what_a_file_is.h"

namespace {

using testing_support::AsUser;
using testing_support::ScratchMount;
using testing_support::ShellRun;
using testing_support::WhatAFileIs;

const std::string kOld = "old bytes\r\n";
const std::string kNew = "the new text\r\n";
// cap_net_bind_service=e, as setcap writes it.
const std::string kCapability = "0sAQAAAgAEAAAAAAAAAAAAAAAAAAA=";

bool Sh(const std::string& command) { return ShellRun(command).status == 0; }

ino_t Inode(const std::string& name) {
  struct stat st {};
  stat(name.c_str(), &st);
  return st.st_ino;
}

class KeptAttributes : public ::testing::Test {
 protected:
  // A file system of that kind ("tmpfs", or an image's kind) mounted at
  // "disk", made the current directory; any mounted before is unmounted.
  bool Mount(const std::string& kind) {
    if (chdir(dir.path().c_str()) != 0) return false;
    disk_.reset();
    const std::string at = dir.path() + "/disk";
    mkdir(at.c_str(), 0755);
    disk_.emplace(kind == "tmpfs" ? ScratchMount::Tmpfs(at, 1 << 20)
                                  : ScratchMount::Image(kind, at, kind == "btrfs" ? "128M" : "4M"));
    return disk_->ok() && chdir(at.c_str()) == 0;
  }
  testing_support::TempDir dir;
  std::optional<ScratchMount> disk_;
};

// Each case on the rename road (the file alone) and on the in-place road
// (a second hard link), on a tmpfs, written by root.
TEST_F(KeptAttributes, EveryWriterKeepsTheAclAttributesAndFlagsOnBothRoads) {
  if (!Mount("tmpfs")) GTEST_SKIP() << disk_->error();
  struct Case {
    const char* what;
    std::string make;  // shell commands on F
  } cases[] = {
      {"an ACL that lets nobody write", "setfacl -m u:nobody:rw F"},
      {"extended attributes of every namespace", "setfattr -n user.note -v x F && setfattr -n trusted.mark -v y F"},
      {"file attributes", "chattr +A +d F"},
      {"file capabilities and set-id bits", "chmod 6755 F && setfattr -n security.capability -v " + kCapability + " F"},
      {"another owner with all of them",
       "chown 65534:65534 F && chmod 0640 F && setfacl -m u:65533:r,g:65533:rw F && "
       "setfattr -n user.note -v 'a longer note' F && chattr +A F"},
      {"no ACL where the directory gives new files one", "setfacl -d -m u:nobody:rwx ."},
      {"an ACL of its own where the directory gives new files another",
       "setfacl -m u:65533:r F && setfacl -d -m u:nobody:rwx ."},
  };
  for (const Case& c : cases) {
    for (bool inPlace : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (inPlace ? ", in place" : ", by rename"));
      ASSERT_TRUE(Sh("rm -rf ./* && setfacl -b -k . && printf 'old bytes\\r\\n' >F"));
      ASSERT_TRUE(Sh(c.make)) << c.make;
      if (inPlace) {
        ASSERT_EQ(link("F", "other name"), 0);
      }
      const std::string before = WhatAFileIs("F");
      ino_t inode = Inode("F");
      EXPECT_EQ(plat::ReplaceFile("F", kNew), "");
      EXPECT_EQ(testing_support::FileText("F"), kNew);
      EXPECT_EQ(WhatAFileIs("F"), before);
      EXPECT_EQ(Inode("F") == inode, inPlace);
    }
  }
}

// Copy on write: +C is given to the new file before its first byte, as
// btrfs takes it only then; a new file does not keep the +C its directory
// gives it when the file had none; compression is kept too.
TEST_F(KeptAttributes, BtrfsFilesKeepTheirNoCopyOnWriteAndCompression) {
  if (!Mount("btrfs")) GTEST_SKIP() << disk_->error();
  ASSERT_TRUE(Sh("touch nocow && chattr +C nocow && printf 'old\\r\\n' >nocow"));
  ASSERT_TRUE(Sh("printf 'old\\r\\n' >compressed && chattr +c compressed"));
  ASSERT_TRUE(Sh("mkdir cowless && chattr +C cowless && printf 'old\\r\\n' >plain && mv plain cowless/"));
  for (const char* name : {"nocow", "compressed", "cowless/plain"}) {
    SCOPED_TRACE(name);
    const std::string before = WhatAFileIs(name);
    ino_t inode = Inode(name);
    EXPECT_EQ(plat::ReplaceFile(name, kNew), "");
    EXPECT_EQ(testing_support::FileText(name), kNew);
    EXPECT_EQ(WhatAFileIs(name), before);
    EXPECT_NE(Inode(name), inode) << "by rename";
  }
}

// An ordinary user's own file keeps its ACL and attributes on the rename
// road; what that user cannot give a new file sends the write in place,
// and where that is no safer the file is left as it was, with the reason.
TEST_F(KeptAttributes, AnOrdinaryUserKeepsWhatItCanAndIsRefusedTheRest) {
  struct Case {
    const char* what;
    const char* fs;    // "tmpfs", or an image's kind
    std::string make;  // as root, on F of nobody's in a directory open to all
    std::string reason;
  } cases[] = {
      {"an own file with an ACL and a note", "tmpfs", "setfacl -m u:65533:rw F && setfattr -n user.note -v x F", ""},
      {"file capabilities", "tmpfs", "setfattr -n security.capability -v " + kCapability + " F",
       "Not risked: its file capabilities cannot be given to a new file (Operation not permitted), and a write "
       "in place takes away its file capabilities\r\nSave it elsewhere."},
      {"set-id bits of another owner, with a second hard link", "tmpfs",
       "chown 0:65534 F && chmod 2775 F && ln F G",
       "Not risked: it has other hard links, which only a write in place keeps, and a write in place takes away "
       "its set-id bits\r\nSave it elsewhere."},
      {"a note it may not read", "ext2", "setfattr -n user.note -v x F && chmod 0200 F",
       "Not risked: its extended attribute user.note cannot be read (Permission denied), and its file system "
       "cannot reserve the space of an overwrite in place (Operation not supported)\r\nSave it elsewhere."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!Mount(c.fs)) GTEST_SKIP() << disk_->error();
    ASSERT_TRUE(Sh("chmod 1777 . && printf 'old bytes\\r\\n' >F && chown 65534:65534 F && " + c.make));
    const std::string before = WhatAFileIs("F");
    AsUser result = testing_support::RunAsOrdinaryUser([&] {
      std::string reason = plat::ReplaceFile("F", kNew, "Save it elsewhere.");
      if (reason != c.reason) std::fprintf(stderr, "the reason was: %s\n", reason.c_str());
      return reason == c.reason;
    });
    if (result == AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
    EXPECT_EQ(result, AsUser::Held);
    EXPECT_EQ(testing_support::FileText("F"), c.reason.empty() ? kNew : kOld);
    EXPECT_EQ(WhatAFileIs("F"), before);
  }
}

// A file that may not change, or only grow, is refused untouched, root or not.
TEST_F(KeptAttributes, ImmutableAndAppendOnlyFilesAreRefusedUntouched) {
  if (!Mount("tmpfs")) GTEST_SKIP() << disk_->error();
  struct Case {
    const char* flag;
    std::string reason;
  } cases[] = {
      {"+i", "It is immutable (chattr +i): nothing may change it"},
      {"+a", "It is append-only (chattr +a): it may only grow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    ASSERT_TRUE(Sh(std::string("printf 'old bytes\\r\\n' >F && chattr ") + c.flag + " F"));
    ino_t inode = Inode("F");
    EXPECT_EQ(plat::ReplaceFile("F", kNew), c.reason);
    EXPECT_EQ(testing_support::FileText("F"), kOld);
    EXPECT_EQ(Inode("F"), inode);
    EXPECT_EQ(ShellRun("ls -A").out, "F\n") << "nothing is left beside it";
    ASSERT_TRUE(Sh(std::string("chattr -") + (c.flag + 1) + " F && rm F"));
  }
}

// A file system mounted read-only: the system's own reason, for a file
// there and for a new one.
TEST_F(KeptAttributes, AReadOnlyFileSystemGivesTheSystemsOwnReason) {
  if (!Mount("tmpfs")) GTEST_SKIP() << disk_->error();
  ASSERT_TRUE(Sh("printf 'old bytes\\r\\n' >F && mount -o remount,ro ."));
  for (const char* name : {"F", "NEW"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(plat::ReplaceFile(name, kNew), "Read-only file system");
  }
  EXPECT_EQ(testing_support::FileText("F"), kOld);
}

}  // namespace
