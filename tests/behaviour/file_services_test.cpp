// The file services themselves: what the one writer and the one reader
// promise, each promise in a table of the cases that could break it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/files/files.h"
#include "support/ordinary_user.h"
#include "support/scratch_mount.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AsUser;
using testing_support::ScratchMount;

const std::string kOld = "old bytes\r\n";
const std::string kNew = "the new text\r\n";

struct stat Lstat(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every name under dir with its kind, inode, size, device number and link
// target: what a write that touches nothing else leaves as it was.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> all;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    struct stat st = Lstat(e.path());
    std::string link = S_ISLNK(st.st_mode) ? fs::read_symlink(e.path()).string() : "";
    all[e.path().string()] = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
                             std::to_string(st.st_size) + " " + std::to_string(st.st_rdev) + " " + link;
  }
  return all;
}

// Temporary files the writer left behind.
std::set<std::string> Leftovers(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().filename().string().rfind(".orvalent-", 0) == 0) names.insert(e.path().string());
  return names;
}

void Socket(const std::string& name) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, name.c_str(), sizeof addr.sun_path - 1);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  close(fd);
}

// n links, each to the next, the last to "end".
void LinkChain(int n) {
  for (int k = 0; k < n; ++k)
    symlink(k + 1 < n ? ("link" + std::to_string(k + 1)).c_str() : "end", ("link" + std::to_string(k)).c_str());
}

class FileServices : public ::testing::Test {
 protected:
  // One case in a directory of its own, removed afterwards.
  void InCaseDirectory(const std::function<void()>& body) {
    fs::create_directory("case");
    ASSERT_EQ(chdir("case"), 0);
    body();
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    fs::remove_all("case");
  }
  testing_support::TempDir dir;
};

// What is not a regular file, or not there to be written, is refused with a
// reason naming what it is, and nothing under the directory changes. A
// device is never opened: the node stays as it was.
TEST_F(FileServices, TheWriterRefusesWhatIsNoRegularFileAndTouchesNothing) {
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string written, reason;
  } cases[] = {
      {"a FIFO", [] { mkfifo("T", 0644); }, "T", "Not a regular file but a FIFO"},
      {"a character device", [] { mknod("T", S_IFCHR | 0666, makedev(1, 3)); }, "T",
       "Not a regular file but a character device"},
      {"a link to a character device", [] { mknod("null", S_IFCHR | 0666, makedev(1, 3)), symlink("null", "T"); },
       "T", "Not a regular file but a character device (the link leads to null)"},
      {"links through directories to a block device",
       [] {
         fs::create_directories("a/b");
         mknod("a/b/disk", S_IFBLK | 0600, makedev(7, 0));
         symlink("a/link", "T");
         symlink("b/disk", "a/link");
       },
       "T", "Not a regular file but a block device (the link leads to a/b/disk)"},
      {"a socket", [] { Socket("T"); }, "T", "Not a regular file but a socket"},
      {"a directory", [] { mkdir("T", 0755); }, "T", "Not a regular file but a directory"},
      {"a name ending in a slash", [] { mkdir("T", 0755); }, "T/", "Not a regular file but a directory"},
      {"a link to nothing", [] { symlink("gone/nowhere", "T"); }, "T",
       "A link to the missing gone/nowhere: a write would create it"},
      {"a link loop", [] { symlink("U", "T"), symlink("T", "U"); }, "T", "Too many levels of symbolic links"},
      {"41 links in a row", [] { LinkChain(41), Write("end", kOld); }, "link0",
       "Too many levels of symbolic links"},
      {"a name longer than the system takes", [] {}, std::string(256, 'n'), "File name too long"},
      {"a missing directory", [] {}, "gone/T", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InCaseDirectory([&] {
      c.make();
      auto before = Snapshot(".");
      EXPECT_EQ(plat::ReplaceFile(c.written, kNew), c.reason);
      EXPECT_EQ(Snapshot("."), before);
    });
  }
}

// The bytes land in the regular file at the end of the links, or in a new
// file; owner, group and permission bits stay; a file with another hard
// link is written in place, so every name sees the new text.
TEST_F(FileServices, TheWriterReplacesARegularFileKeepingWhatItIs) {
  const std::string longName(255, 'n');
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string written, landsIn;
    bool inPlace;
  } cases[] = {
      {"a plain file", [] { Write("F", kOld), chmod("F", 0640); }, "F", "F", false},
      {"another user's file with set-id bits",
       [] { Write("F", kOld), chown("F", 65534, 65534), chmod("F", 06751); }, "F", "F", false},
      {"a read-only file that root may write", [] { Write("F", kOld), chmod("F", 0444); }, "F", "F", false},
      {"a file with a second hard link", [] { Write("F", kOld), link("F", "other name"); }, "F", "F", true},
      {"40 links in a row", [] { LinkChain(40), Write("end", kOld); }, "link0", "end", false},
      {"a link to a directory on the way",
       [] { fs::create_directory("sub"), Write("sub/F", kOld), symlink("sub", "D"); }, "D/F", "sub/F", false},
      {"a relative link into another directory",
       [] { fs::create_directory("sub"), Write("sub/F", kOld), symlink("sub/../sub/F", "L"); }, "L", "sub/F",
       false},
      {"a sparse file with a second link",
       [] {
         Write("F", kOld);
         truncate("F", 1 << 20);
         link("F", "other name");
       },
       "F", "F", true},
      {"a name of 255 bytes", [&] { Write(longName, kOld); }, longName, longName, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InCaseDirectory([&] {
      c.make();
      struct stat before = Lstat(c.landsIn);
      ASSERT_EQ(plat::ReplaceFile(c.written, kNew), "");
      EXPECT_EQ(Read(c.landsIn), kNew);
      struct stat after = Lstat(c.landsIn);
      EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace) << "in place, or renamed over";
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_gid, before.st_gid);
      EXPECT_EQ(after.st_nlink, before.st_nlink);
      if (c.inPlace) {
        EXPECT_EQ(Read("other name"), kNew);
      }
      if (c.written != c.landsIn) {
        EXPECT_TRUE(S_ISLNK(Lstat(c.written.substr(0, c.written.find('/'))).st_mode)) << "the link stays a link";
      }
      EXPECT_EQ(Leftovers("."), std::set<std::string>{});
    });
  }
}

// Bytes made piece by piece land whole through the renamed temporary file;
// a making that fails, and a file only a write in place could keep, leave
// the old bytes whole and nothing beside them.
TEST_F(FileServices, MadeBytesLandWholeOrNotAtAll) {
  const plat::MakeBytes pieces = [](const plat::PutBytes& put) {
    for (const char* piece : {"the new ", "", "text\r\n"})
      if (!put(piece)) return std::string("unreached");
    return std::string();
  };
  const plat::MakeBytes failing = [](const plat::PutBytes& put) {
    put("half of it");
    return std::string("band 2 is damaged");
  };
  struct Case {
    const char* what;
    std::function<void()> make;
    const plat::MakeBytes& bytes;
    std::string reason, left;
  } cases[] = {
      {"a new file", [] {}, pieces, "", kNew},
      {"a file replaced", [] { Write("F", kOld); }, pieces, "", kNew},
      {"a making that fails", [] { Write("F", kOld); }, failing, "band 2 is damaged", kOld},
      {"a file with a second hard link", [] { Write("F", kOld), link("F", "other name"); }, pieces,
       "Not risked: it has other hard links, which only a write in place keeps, and its bytes are made as they "
       "are written",
       kOld},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InCaseDirectory([&] {
      c.make();
      EXPECT_EQ(plat::ReplaceFileMade("F", c.bytes), c.reason);
      EXPECT_EQ(Read("F"), c.left);
      EXPECT_EQ(Leftovers("."), std::set<std::string>{});
    });
  }
}

TEST_F(FileServices, ANewFileGetsTheUsualPermissionsAndAnyNameTheSystemTakes) {
  mode_t mask = umask(027);
  for (const std::string& name : {std::string("NEW.POV"), std::string(255, 'n')}) {
    SCOPED_TRACE(name.size());
    ASSERT_EQ(plat::ReplaceFile(name, kNew), "");
    EXPECT_EQ(Read(name), kNew);
    EXPECT_EQ(Lstat(name).st_mode & 07777, 0640u);
  }
  umask(mask);
  EXPECT_EQ(Leftovers("."), std::set<std::string>{});
}

// A rename that fails (the file is a mount point) leaves the in-place road,
// which then writes the file.
TEST_F(FileServices, AFailedRenameFallsBackToWritingInPlace) {
  Write("F", kOld);
  ScratchMount bound = ScratchMount::BindOverItself(dir.path() + "/F");
  if (!bound.ok()) GTEST_SKIP() << bound.error();
  ino_t inode = Lstat("F").st_ino;
  ASSERT_EQ(plat::ReplaceFile("F", kNew), "");
  EXPECT_EQ(Read("F"), kNew);
  EXPECT_EQ(Lstat("F").st_ino, inode);
  EXPECT_EQ(Leftovers("."), std::set<std::string>{});
}

// A full disk on either road: the old bytes stay whole and nothing is left
// beside them. A new text that fits the old file's own space is written in
// place all the same.
TEST_F(FileServices, AFullDiskLeavesTheOldBytesWholeOnBothRoads) {
  const std::string old(8192, 'o'), longer(12288, 'L'), shorter(4096, 's'), sameSize(8192, 'S');
  struct Case {
    const char* what;
    std::function<void()> make;  // in the mounted directory
    std::string written;
    std::string reason;  // empty: written
    bool asOrdinaryUser = false;
  } cases[] = {
      {"a longer text by rename", [] {}, longer, "No space left on device"},
      {"a longer text in place for a second link", [] { link("F", "other name"); }, longer,
       "No space left on device"},
      {"holes of a sparse file to fill in place",
       [] { truncate("F", 16384), link("F", "other name"); }, sameSize + sameSize, "No space left on device"},
      {"a read-only directory that sends an ordinary user in place",
       [] { chown("F", 65534, 65534), chmod(".", 0555); }, longer, "No space left on device", true},
      {"a shorter text in place", [] { link("F", "other name"); }, shorter, ""},
      {"a text of the same size, no room for a copy", [] {}, sameSize, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directory("disk");
    ScratchMount disk = ScratchMount::Tmpfs(dir.path() + "/disk", 64 * 1024);
    if (!disk.ok()) GTEST_SKIP() << disk.error();
    ASSERT_EQ(chdir("disk"), 0);
    Write("F", old);
    c.make();
    const std::string before = Read("F");
    ASSERT_GT(testing_support::FillFileSystem("."), 0u);
    std::string reason;
    auto write = [&] { return (reason = plat::ReplaceFile("F", c.written)) == c.reason; };
    if (c.asOrdinaryUser) {
      AsUser result = testing_support::RunAsOrdinaryUser(write);
      if (result == AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
      EXPECT_EQ(result, AsUser::Held);
    } else {
      EXPECT_TRUE(write()) << reason;
    }
    EXPECT_EQ(Read("F"), c.reason.empty() ? c.written : before);
    EXPECT_EQ(Leftovers("."), std::set<std::string>{});
    chmod(".", 0755);
    ASSERT_EQ(chdir(".."), 0);
  }
}

// Where the space cannot be reserved, the in-place road refuses rather than
// risk the file, and says what would be written instead.
TEST_F(FileServices, AFileSystemThatCannotReserveSpaceLeavesTheFileAsItWas) {
  ScratchMount disk = ScratchMount::Image("ext2", dir.path() + "/ext2", "4M");
  if (!disk.ok()) GTEST_SKIP() << disk.error();
  ASSERT_EQ(chdir("ext2"), 0);
  Write("F", kOld);
  ASSERT_EQ(link("F", "other name"), 0);
  EXPECT_EQ(plat::ReplaceFile("F", kNew, "Save it elsewhere."),
            "Not risked: it has other hard links, which only a write in place keeps, and its file system "
            "cannot reserve the space of an overwrite in place (Operation not supported)\r\nSave it elsewhere.");
  EXPECT_EQ(Read("F"), kOld);
  EXPECT_EQ(Leftovers("."), std::set<std::string>{});
  ASSERT_EQ(chdir(".."), 0);
}

// Where the file system copies on write, or the file shares its blocks, an
// overwrite in place would need space that no one can reserve: a full disk
// would stop it halfway. Such a file is not risked; a file whose blocks are
// its own is written in place. A file that went there only because the disk
// had no room for a copy is refused with the system's reason.
TEST_F(FileServices, ACopyOnWriteFileSystemIsNotRiskedInPlace) {
  // A tiny file is kept inline among the metadata up to max_inline bytes;
  // the rest get extents of their own.
  ScratchMount disk = ScratchMount::Image("btrfs", dir.path() + "/cow", "128M", "max_inline=2048");
  if (!disk.ok()) GTEST_SKIP() << disk.error();
  ASSERT_EQ(chdir("cow"), 0);
  const std::string notRisked =
      "Not risked: it has other hard links, which only a write in place keeps, and on its file system an "
      "overwrite in place takes space that cannot be reserved";
  const std::string old(8 << 20, 'o'), written(8 << 20, 'N'), extents(64 << 10, 'e');
  auto run = [](const std::string& command) { return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0; };
  // Each file is kept in place (chattr +C) and has a second name, so that
  // only an overwrite in place can give both names the new text.
  auto inPlaceWithTwoNames = [&](const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(run("touch '" + name + "' && chattr +C '" + name + "'"));
    Write(name, bytes);
    ASSERT_EQ(link(name.c_str(), (name + " too").c_str()), 0);
  };
  // Its own blocks, just written and not yet on the disk: written in place.
  inPlaceWithTwoNames("own", extents);
  EXPECT_EQ(plat::ReplaceFile("own", kNew), "");
  EXPECT_EQ(Read("own too"), kNew);
  // Blocks shared with another file, or kept inline: btrfs never reports an
  // inline extent shared, though a snapshot keeps it in the same metadata.
  struct Case {
    const char* name;
    const std::string& bytes;
    bool keptInline;
  } cases[] = {
      {"reflinked", extents, false},
      {"sub/shared with a snapshot", extents, false},
      {"tiny", kOld, true},
      {"sub/tiny shared with a snapshot", kOld, true},
  };
  ASSERT_TRUE(run("btrfs subvolume create sub"));
  for (const Case& c : cases) inPlaceWithTwoNames(c.name, c.bytes);
  ASSERT_TRUE(run("sync && touch copy && chattr +C copy && cp --reflink=always reflinked copy"));
  ASSERT_TRUE(run("btrfs subvolume snapshot sub snap"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    EXPECT_EQ(run("filefrag -v '" + name + "' | grep -qw inline"), c.keptInline);
    EXPECT_EQ(plat::ReplaceFile(name, kNew), notRisked);
    EXPECT_TRUE(Read(name) == c.bytes && Read(name + " too") == c.bytes) << "both names keep the old text";
  }
  // Copied on write, on a full disk: by a second link, and by a rename that found no room.
  Write("linked", old);
  Write("alone", old);
  ASSERT_EQ(link("linked", "linked too"), 0);
  ASSERT_TRUE(run("sync"));
  ASSERT_GT(testing_support::FillFileSystem("."), 0u);
  const std::pair<const char*, std::string> full[] = {{"linked", notRisked}, {"alone", "No space left on device"}};
  for (const auto& [name, reason] : full) {
    SCOPED_TRACE(name);
    EXPECT_EQ(plat::ReplaceFile(name, written), reason);
    EXPECT_TRUE(Read(name) == old) << "the old bytes are whole";
  }
  EXPECT_EQ(Leftovers("."), std::set<std::string>{});
  ASSERT_EQ(chdir(".."), 0);
}

// Permission bits stop an ordinary user where they should and no further.
TEST_F(FileServices, AnOrdinaryUserWritesWhatTheBitsAllowAndNothingElse) {
  constexpr uid_t kOther = 65533;  // a user of nobody's group
  struct Case {
    const char* what;
    std::function<void()> make;
    uid_t uid;
    std::string reason;
    bool inPlace;
  } cases[] = {
      {"a read-only file in a directory open to all",
       [] { chmod(".", 01777), Write("F", kOld), chown("F", 65534, 65534), chmod("F", 0444); },
       testing_support::kNobody, "Permission denied", false},
      {"a writable file in a read-only directory",
       [] { chmod(".", 0755), Write("F", kOld), chown("F", 65534, 65534); }, testing_support::kNobody, "",
       true},
      {"another user's file in a sticky directory, writable by the group",
       [] { chmod(".", 01777), Write("F", kOld), chown("F", 65534, 65534), chmod("F", 0664); }, kOther, "",
       true},
  };
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InCaseDirectory([&] {
      c.make();
      struct stat before = Lstat("F");
      AsUser result = testing_support::RunAsUser(c.uid, 65534, [&] {
        return plat::ReplaceFile("F", kNew) == c.reason;
      });
      if (result == AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
      EXPECT_EQ(result, AsUser::Held);
      EXPECT_EQ(Read("F"), c.reason.empty() ? kNew : kOld);
      struct stat after = Lstat("F");
      if (c.reason.empty()) {
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
      }
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_gid, before.st_gid);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(Leftovers("."), std::set<std::string>{});
    });
  }
}

// The writer follows a link as the kernel's fs.protected_symlinks would,
// whatever the system sets: in a sticky directory that everyone may write,
// only the link's owner follows it, and anyone follows the directory
// owner's links. Refused, nothing changes and the reason names the link and
// where it leads; followed, the target gets the bytes and the link stays.
TEST_F(FileServices, ALinkInASharedDirectoryIsFollowedOnlyByItsOwnerOrWhereTheDirectoryOwnerMadeIt) {
  constexpr uid_t kRoot = 0, kNobody = testing_support::kNobody;
  const std::string refused = " made by another user in a shared directory: it is not followed";
  struct Case {
    const char* what;
    mode_t dirMode;
    uid_t dirOwner, linkOwner, writer;
    std::string written, target, landsIn, reason;
  } cases[] = {
      {"another user's link, root writes", 01777, kRoot, kNobody, kRoot, "L", "victim", "victim",
       "L is a link to victim" + refused},
      {"another user's link to nothing", 01777, kRoot, kNobody, kRoot, "L", "gone/nowhere", "victim",
       "L is a link to gone/nowhere" + refused},
      {"root's own link, root writes", 01777, kRoot, kRoot, kRoot, "L", "victim", "victim", ""},
      {"the link's owner follows it", 01777, kRoot, kNobody, kNobody, "L", "victim", "victim", ""},
      {"the directory owner's link, another user writes", 01777, kNobody, kNobody, kRoot, "L", "victim", "victim",
       ""},
      {"a directory without the sticky bit", 0777, kRoot, kNobody, kRoot, "L", "victim", "victim", ""},
      {"a directory only its owner may write", 01755, kRoot, kNobody, kRoot, "L", "victim", "victim", ""},
      {"root's link to another user's link", 01777, kRoot, kNobody, kRoot, "R", "victim", "victim",
       "L is a link to victim" + refused},
      {"another user's link to a directory on the way", 01777, kRoot, kNobody, kRoot, "L/victim", "sub",
       "sub/victim", "L is a link to sub" + refused},
      {"root's own link to a directory on the way", 01777, kRoot, kRoot, kRoot, "L/victim", "sub", "sub/victim",
       ""},
      {"another user's link on the way, behind root's", 01777, kRoot, kNobody, kRoot, "R/victim", "sub",
       "sub/victim", "L is a link to sub" + refused},
  };
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InCaseDirectory([&] {
      fs::create_directory("sub");
      Write(c.landsIn, kOld);
      ASSERT_EQ(chown(c.landsIn.c_str(), c.writer, c.writer), 0);
      ASSERT_EQ(chmod(".", 01777), 0);
      AsUser made = testing_support::RunAsUser(c.linkOwner, c.linkOwner,
                                               [&] { return symlink(c.target.c_str(), "L") == 0; });
      if (made == AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
      ASSERT_EQ(made, AsUser::Held);
      if (c.written[0] == 'R') {
        ASSERT_EQ(symlink("L", "R"), 0);
      }
      ASSERT_EQ(chown(".", c.dirOwner, c.dirOwner), 0);
      ASSERT_EQ(chmod(".", c.dirMode), 0);
      auto before = Snapshot(".");
      AsUser wrote = testing_support::RunAsUser(c.writer, c.writer,
                                                [&] { return plat::ReplaceFile(c.written, kNew) == c.reason; });
      EXPECT_EQ(wrote, AsUser::Held) << plat::ReplaceFile(c.written, kNew);
      EXPECT_EQ(Read(c.landsIn), c.reason.empty() ? kNew : kOld);
      if (!c.reason.empty()) {
        EXPECT_EQ(Snapshot("."), before);
      }
      EXPECT_EQ(fs::read_symlink("L"), c.target);
      EXPECT_EQ(Leftovers("."), std::set<std::string>{});
      ASSERT_EQ(chmod(".", 0755), 0);
    });
  }
}

// The reader never opens what is not a regular file (a FIFO without a
// writer would block, a zero device would never end), says what it is, and
// tells a missing file apart.
// The rest of a file read in part follows the new bytes, copied from that
// file as it stands, into the file itself or a new one; a rest that changed
// since it was read, or a file that only a write in place would keep, is
// refused and left as it was.
TEST_F(FileServices, TheRestOfAFileReadInPartFollowsTheNewBytes) {
  InCaseDirectory([] {
    Write("F", "head\nrest of it\n");
    plat::KeptTail tail{"F", 5, *plat::IdentityOf("F")};
    EXPECT_EQ(plat::ReplaceFile("F", "new head\n", "", tail), "");
    EXPECT_EQ(Read("F"), "new head\nrest of it\n");
    EXPECT_EQ(plat::ReplaceFile("G", "g\n", "", plat::KeptTail{"F", 9, *plat::IdentityOf("F")}), "");
    EXPECT_EQ(Read("G"), "g\nrest of it\n") << "another file's rest into a new one";

    EXPECT_EQ(plat::ReplaceFile("G", "x\n", "", tail), "F changed since it was read: its unread rest cannot be kept");
    EXPECT_EQ(Read("G"), "g\nrest of it\n");

    Write("H", "head\nrest\n");
    ASSERT_EQ(link("H", "H2"), 0);
    EXPECT_EQ(plat::ReplaceFile("H", "x\n", "", plat::KeptTail{"H", 5, *plat::IdentityOf("H")}),
              "Not risked: it has other hard links, which only a write in place keeps, and the rest that is "
              "kept is copied only into a new file");
    EXPECT_EQ(Read("H"), "head\nrest\n");
    EXPECT_EQ(Leftovers("."), std::set<std::string>{});
  });
}

TEST_F(FileServices, TheReaderRefusesWhatIsNoRegularFileWithoutOpeningIt) {
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string reason;
    bool missing;
  } cases[] = {
      {"a FIFO", [] { mkfifo("R", 0644); }, "Not a regular file but a FIFO", false},
      {"a link to a zero device", [] { mknod("zero", S_IFCHR | 0666, makedev(1, 5)), symlink("zero", "R"); },
       "Not a regular file but a character device", false},
      {"a block device", [] { mknod("R", S_IFBLK | 0600, makedev(7, 0)); }, "Not a regular file but a block device",
       false},
      {"a socket", [] { Socket("R"); }, "Not a regular file but a socket", false},
      {"a directory", [] { mkdir("R", 0755); }, "Not a regular file but a directory", false},
      {"a link loop", [] { symlink("R", "R"); }, "Too many levels of symbolic links", false},
      {"a link to nothing", [] { symlink("gone", "R"); }, "No such file or directory", true},
      {"nothing", [] {}, "No such file or directory", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InCaseDirectory([&] {
      c.make();
      auto before = Snapshot(".");
      plat::ReadResult r = plat::ReadFile("R", 100);
      EXPECT_FALSE(r.bytes);
      EXPECT_EQ(r.reason, c.reason);
      EXPECT_EQ(r.missing, c.missing);
      EXPECT_EQ(Snapshot("."), before);
    });
  }
}

// No more than the limit is read, whatever the file's size, and the reader
// says whether that was all; the identity is the file's own.
TEST_F(FileServices, TheReaderReadsUpToItsLimitAndSaysWhetherThatWasAll) {
  struct Case {
    const char* what;
    off_t size;
    size_t limit;
    bool whole;
  } cases[] = {
      {"an empty file", 0, 10, true},
      {"a file of exactly the limit", 10, 10, true},
      {"one byte more", 11, 10, false},
      {"800 MB", 800LL << 20, 31998, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("R", std::string(static_cast<size_t>(std::min<off_t>(c.size, 11)), 'r'));
    ASSERT_EQ(truncate("R", c.size), 0);
    plat::ReadResult r = plat::ReadFile("R", c.limit);
    ASSERT_TRUE(r.bytes) << r.reason;
    EXPECT_EQ(r.bytes->size(), std::min<size_t>(static_cast<size_t>(c.size), c.limit));
    EXPECT_EQ(r.whole, c.whole);
    struct stat st = Lstat("R");
    ASSERT_TRUE(r.identity);
    EXPECT_EQ(*r.identity, (plat::FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim}));
  }
}

TEST_F(FileServices, TheReaderStopsAnOrdinaryUserWhoMayNotRead) {
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  Write("R", kOld);
  ASSERT_EQ(chmod("R", 0200), 0);
  AsUser result = testing_support::RunAsOrdinaryUser([] {
    plat::ReadResult r = plat::ReadFile("R", 100);
    return !r.bytes && !r.missing && r.reason == "Permission denied";
  });
  if (result == AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(result, AsUser::Held);
}

}  // namespace
