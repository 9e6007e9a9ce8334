/*
 * Keeps each Slurm array job's batch on disk, in a directory named by the job id under the work
 * root, and reads it back from that id. WriteTaskScript and SbatchArgv serve before the id is
 * known: the job is submitted held, so its tasks wait while WriteJobDir puts down the argv files
 * they read. ReadJobDir takes the same fields in the same order, and a marker file tells a
 * finished batch. Directories are opened through OpenOwnDirectory, and the files in them are then
 * reached by the checked descriptor rather than by path.
 */
#include "cluster/job_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/files/files.h"
#include "platform/files/unique_fd.h"

namespace cluster {

namespace {

constexpr const char* kBatchFile = "batch";
constexpr const char* kFinishedFile = "finished";
// ReadJobDir compares this whole, so a change in the record's fields needs another string here for
// old records to be refused rather than misread.
constexpr const char* kBatchMagic = "orvalent batch 1";
constexpr size_t kBatchLimit = 64u << 20;

// Fields end in NUL: names may hold any other byte.
void Put(std::string& out, const std::string& field) {
  // An empty field still gets its NUL: "a" and "" become a, NUL, NUL, and read back as two fields.
  out += field;
  out += '\0';
}

// Reads back what Put wrote, front to back. It keeps a reference, so the bytes must outlive it.
class Fields {
 public:
  explicit Fields(const std::string& bytes) : bytes_(bytes) {}
  std::optional<std::string> Next() {
    size_t end = bytes_.find('\0', at_);
    // A tail without its NUL, as in a file cut short, is no field; the position stays, so later
    // calls give none either.
    if (end == std::string::npos) return std::nullopt;
    std::string field = bytes_.substr(at_, end - at_);
    at_ = end + 1;
    return field;
  }
  std::optional<long> Number() {
    std::optional<std::string> f = Next();
    // Eighteen digits stay below 2^63, so std::stol cannot overflow a 64-bit long; the digit check
    // also refuses signs and blanks.
    if (!f || f->empty() || f->size() > 18) return std::nullopt;
    for (char c : *f)
      if (c < '0' || c > '9') return std::nullopt;
    return std::stol(*f);
  }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

// Reads errno, so it must come straight after the call that failed.
std::string Failed(const std::string& shown) { return shown + ": " + std::strerror(errno); }

std::string OwnerName(uid_t uid) {
  const passwd* pw = getpwuid(uid);
  return pw ? pw->pw_name : "user " + std::to_string(uid);
}

// Only a directory of the user's own that no one else may write is worked
// in, never one reached through a link: in a shared project directory
// another user may have made .orvalent first, and would choose where the
// panel's writes land. Opened once, so that every write goes through the
// directory checked, whatever takes its name after. Why not, or empty.
std::string OpenOwnDirectory(int at, const std::string& name, const std::string& shown, plat::UniqueFd& dir) {
  const std::string why =
      ": the panel keeps its Slurm work only in a directory of yours that no one else may write; remove or rename "
      "it to have a new one made.";
  struct stat st;
  // This first look, which follows no link, serves to name the trouble; the checks that count are
  // made again on the open descriptor.
  if (fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Failed(shown);
  if (S_ISLNK(st.st_mode)) {
    char target[PATH_MAX];
    // readlinkat ends its result with no NUL, so the string is built from the returned length.
    ssize_t n = readlinkat(at, name.c_str(), target, sizeof target);
    return shown + " is a link" + (n > 0 ? " to " + std::string(target, static_cast<size_t>(n)) : "") + why;
  }
  if (!S_ISDIR(st.st_mode)) return shown + " is not a directory" + why;
  // O_NOFOLLOW refuses a link put in place since the look above, and fstat then describes the very
  // directory that was opened.
  dir = plat::UniqueFd(openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir || fstat(dir.get(), &st) != 0) return Failed(shown);
  if (st.st_uid != geteuid()) return shown + " belongs to " + OwnerName(st.st_uid) + why;
  // Either write bit is enough to refuse: 0775 has the group's and is turned away, 0755 has
  // neither and passes.
  if (st.st_mode & (S_IWGRP | S_IWOTH)) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return shown + " may be written by others (mode " + mode + ")" + why;
  }
  return "";
}

// Made where missing; no one else's bits are ever added to it.
std::string OpenWorkRoot(plat::UniqueFd& root) {
  // A name already there is no failure yet; OpenOwnDirectory judges it just as it judges a new
  // directory.
  if (mkdir(kWorkRoot, 0755) != 0 && errno != EEXIST) return Failed(kWorkRoot);
  return OpenOwnDirectory(AT_FDCWD, kWorkRoot, kWorkRoot, root);
}

// Unlike OpenWorkRoot this makes nothing, so asking about an unknown job leaves no trace. Both
// levels are checked, the job's relative to the opened root.
std::string OpenJobDir(const std::string& jobId, plat::UniqueFd& dir) {
  plat::UniqueFd root;
  if (std::string fault = OpenOwnDirectory(AT_FDCWD, kWorkRoot, kWorkRoot, root); !fault.empty()) return fault;
  return OpenOwnDirectory(root.get(), jobId, JobDir(jobId), dir);
}

std::string TaskName(size_t task, const char* suffix) { return std::to_string(task) + suffix; }

}  // namespace

std::string JobDir(const std::string& jobId) { return std::string(kWorkRoot) + "/" + jobId; }

std::string TaskFile(const std::string& jobId, size_t task, const char* suffix) {
  return JobDir(jobId) + "/" + TaskName(task, suffix);
}

// mapfile splits at the NULs that Put writes, so each word reaches povray unchanged. The end line
// is written under another name and moved into place, so a reader of the .end file never finds
// half a line. The directory is relative and spelt out: it must agree with kWorkRoot, and the task
// must start where the panel ran.
std::string TaskScript() {
  return "#!/bin/bash\n"
         "# One task of an orvalent batch: povray renders one band of one scene,\n"
         "# with the arguments in the task's file, never through the shell.\n"
         "dir=.orvalent/$SLURM_ARRAY_JOB_ID\n"
         "task=$SLURM_ARRAY_TASK_ID\n"
         "mapfile -d '' -t argv <\"$dir/$task.argv\" || exit 1\n"
         "start=$EPOCHREALTIME\n"
         "\"${argv[@]}\"\n"
         "status=$?\n"
         "printf '%s %s %s\\n' \"$status\" \"$start\" \"$EPOCHREALTIME\" >\"$dir/$task.end.new\" &&\n"
         "  mv -f \"$dir/$task.end.new\" \"$dir/$task.end\"\n"
         "exit $status\n";
}

std::string WriteTaskScript(std::string& path) {
  plat::UniqueFd root;
  if (std::string fault = OpenWorkRoot(root); !fault.empty()) return fault;
  path = std::string(kWorkRoot) + "/task.sh";
  std::string fault = plat::ReplaceFile("task.sh", TaskScript(), "", root.get());
  return fault.empty() ? "" : path + ": " + fault;
}

// Needs at least one task, as tasks - 1 is unsigned. Three tasks give --array=0-2, the same
// numbers by which WriteJobDir names the argv files. Slurm puts the job id for %A and the task
// number for %a, so output lands in the job's directory.
std::vector<std::string> SbatchArgv(const SbatchSettings& s, size_t tasks, const std::string& script) {
  std::vector<std::string> argv = {"sbatch", "--parsable", "--hold", "--job-name=orvalent",
                                   "--array=0-" + std::to_string(tasks - 1), "--ntasks=1",
                                   "--cpus-per-task=" + std::to_string(s.cpusPerBand),
                                   std::string("--output=") + kWorkRoot + "/%A/%a.out"};
  if (!s.partition.empty()) argv.push_back("--partition=" + s.partition);
  if (!s.timeLimit.empty()) argv.push_back("--time=" + s.timeLimit);
  argv.push_back(script);
  return argv;
}

std::string WriteJobDir(const ClusterBatch& batch) {
  plat::UniqueFd root, dir;
  if (std::string fault = OpenWorkRoot(root); !fault.empty()) return fault;
  const std::string& id = batch.jobId;
  struct stat old;
  // Links are not followed here, so a link of that name is itself moved aside.
  if (fstatat(root.get(), id.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
    // A cluster that counts its jobs from the start again: the old batch goes aside.
    std::string aside = id + ".before-" + std::to_string(std::time(nullptr));
    if (renameat(root.get(), id.c_str(), root.get(), aside.c_str()) != 0) return Failed(JobDir(id));
  }
  // Here an existing name is a failure, unlike for the work root: a batch never shares a directory
  // with older files.
  if (mkdirat(root.get(), id.c_str(), 0755) != 0) return Failed(JobDir(id));
  if (std::string fault = OpenOwnDirectory(root.get(), id, JobDir(id), dir); !fault.empty()) return fault;
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::string fault = plat::ReplaceFile(name, bytes, "", dir.get());
    return fault.empty() ? "" : JobDir(id) + "/" + name + ": " + fault;
  };
  std::string record;
  Put(record, kBatchMagic);
  Put(record, batch.jobId);
  Put(record, std::to_string(batch.started));
  Put(record, std::to_string(batch.scenes));
  Put(record, std::to_string(batch.tasks.size()));
  // Five header fields, then nine for each task, four texts and five numbers: two tasks make 23.
  // ReadJobDir counts on this order.
  for (size_t k = 0; k < batch.tasks.size(); ++k) {
    const BandTask& t = batch.tasks[k];
    std::string argv;
    for (const std::string& word : t.argv) Put(argv, word);
    if (std::string fault = write(TaskName(k, ".argv"), argv); !fault.empty()) return fault;
    for (const std::string& field : {t.scene, t.commandLine, t.image, t.bandImage})
      Put(record, field);
    for (int n : {t.rows.first, t.rows.last, t.sceneIndex, t.band, t.bands}) Put(record, std::to_string(n));
  }
  // Written last, so a failure on the way leaves a directory without a record, which ReadJobDir
  // refuses.
  return write(kBatchFile, record);
}

std::optional<ClusterBatch> ReadJobDir(const std::string& jobId, std::string& why) {
  // What the record names is written and removed: only the user's own is read.
  plat::UniqueFd dir;
  if (std::string fault = OpenJobDir(jobId, dir); !fault.empty()) {
    why = fault;
    return std::nullopt;
  }
  std::string path = JobDir(jobId) + "/" + kBatchFile;
  plat::ReadResult read = plat::ReadFile(kBatchFile, kBatchLimit, plat::Keep::Head, dir.get());
  if (!read.bytes) {
    why = path + ": " + read.reason;
    return std::nullopt;
  }
  Fields f(*read.bytes);
  ClusterBatch batch;
  std::optional<long> started, scenes, tasks;
  // The && chain reads the fields in order and tests only that a number is there, so 0 passes. The
  // id must match too: a directory moved aside no longer fits its own record.
  bool ok = f.Next() == std::string(kBatchMagic) && f.Next() == jobId && (started = f.Number()) &&
            (scenes = f.Number()) && (tasks = f.Number());
  for (long k = 0; ok && k < *tasks; ++k) {
    BandTask t;
    // Declarators are initialised from left to right, which keeps these reads in the order
    // written.
    std::optional<std::string> scene = f.Next(), line = f.Next(), image = f.Next(), band = f.Next();
    std::optional<long> first = f.Number(), last = f.Number(), index = f.Number(), b = f.Number(),
                        bands = f.Number();
    ok = scene && line && image && band && first && last && index && b && bands;
    if (!ok) break;
    t.scene = *scene;
    t.commandLine = *line;
    t.image = *image;
    t.bandImage = *band;
    t.rows = {static_cast<int>(*first), static_cast<int>(*last)};
    t.sceneIndex = static_cast<int>(*index);
    t.band = static_cast<int>(*b);
    t.bands = static_cast<int>(*bands);
    plat::ReadResult argv =
        plat::ReadFile(TaskName(static_cast<size_t>(k), ".argv"), kBatchLimit, plat::Keep::Head, dir.get());
    // An argv file that cannot be read leaves the task's argv empty; the batch is still returned.
    if (argv.bytes) {
      Fields words(*argv.bytes);
      while (std::optional<std::string> w = words.Next()) t.argv.push_back(*w);
    }
    batch.tasks.push_back(std::move(t));
  }
  if (!ok) {
    why = path + " is not as the panel writes it";
    return std::nullopt;
  }
  batch.jobId = jobId;
  batch.started = static_cast<std::time_t>(*started);
  batch.scenes = static_cast<size_t>(*scenes);
  return batch;
}

std::string MarkJobDirFinished(const std::string& jobId) {
  plat::UniqueFd dir;
  if (std::string fault = OpenJobDir(jobId, dir); !fault.empty()) return fault;
  return plat::ReplaceFile(kFinishedFile, "", "", dir.get());
}

// A directory that cannot be opened or fails the ownership checks counts as not finished, with no
// reason given.
bool JobDirFinished(const std::string& jobId) {
  plat::UniqueFd dir;
  struct stat st;
  return OpenJobDir(jobId, dir).empty() && fstatat(dir.get(), kFinishedFile, &st, 0) == 0 && S_ISREG(st.st_mode);
}

}  // namespace cluster
