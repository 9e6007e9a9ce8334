/*
 * Keeps a Slurm batch on disk so that its tasks can run and the panel can find it again.
 * WriteTaskScript comes first, as SbatchArgv needs the script's path; sbatch then gives the job
 * id, and WriteJobDir uses it to name the directory and fill it. ReadJobDir takes the same record
 * apart field by field, so the two must keep one order. A task's number ties its argv, output and
 * end files to its place in the batch's list.
 */
#include "cluster/job_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/files/files.h"

namespace cluster {

namespace {

constexpr const char* kBatchFile = "batch";
constexpr const char* kFinishedFile = "finished";
// The first field of the record, compared whole by ReadJobDir. A change in the fields or their
// order needs a new text here, or old records would be misread instead of refused.
constexpr const char* kBatchMagic = "orvalent batch 1";
constexpr size_t kBatchLimit = 64u << 20;

// Fields end in NUL: names may hold any other byte.
void Put(std::string& out, const std::string& field) {
  out += field;
  out += '\0';
}

// Hands out the fields that Put wrote, in order. It keeps a reference, so the bytes must outlive
// it. An empty field comes back as an empty string; none means that no closing NUL is left, so a
// record cut short is noticed.
class Fields {
 public:
  explicit Fields(const std::string& bytes) : bytes_(bytes) {}
  std::optional<std::string> Next() {
    size_t end = bytes_.find('\0', at_);
    if (end == std::string::npos) return std::nullopt;
    std::string field = bytes_.substr(at_, end - at_);
    at_ = end + 1;
    return field;
  }
  std::optional<long> Number() {
    std::optional<std::string> f = Next();
    // Eighteen digits fit a 64-bit long, so std::stol below cannot throw there.
    if (!f || f->empty() || f->size() > 18) return std::nullopt;
    for (char c : *f)
      if (c < '0' || c > '9') return std::nullopt;
    return std::stol(*f);
  }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

std::string MakeDir(const std::string& path) {
  // A directory that is already there is no fault. Only the last part of the path is made, so the
  // work root must come before a job's directory.
  if (mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return "";
  return path + ": " + std::strerror(errno);
}

}  // namespace

std::string JobDir(const std::string& jobId) { return std::string(kWorkRoot) + "/" + jobId; }

std::string TaskFile(const std::string& jobId, size_t task, const char* suffix) {
  return JobDir(jobId) + "/" + std::to_string(task) + suffix;
}

// The end file is written under another name and then moved into place, so a reader never meets
// half a line. It holds the exit status and the start and end times.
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
  if (std::string fault = MakeDir(kWorkRoot); !fault.empty()) return fault;
  path = std::string(kWorkRoot) + "/task.sh";
  std::string fault = plat::ReplaceFile(path, TaskScript());
  return fault.empty() ? "" : path + ": " + fault;
}

// tasks must be at least 1, since 0 - 1 would wrap round. Twelve tasks give --array=0-11, the
// numbers TaskFile uses. The job is held because its directory is named by an id known only once
// sbatch has answered.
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
  for (const std::string& dir : {std::string(kWorkRoot), JobDir(batch.jobId)})
    if (std::string fault = MakeDir(dir); !fault.empty()) return fault;
  std::string record;
  Put(record, kBatchMagic);
  Put(record, batch.jobId);
  Put(record, std::to_string(batch.started));
  Put(record, std::to_string(batch.scenes));
  Put(record, std::to_string(batch.tasks.size()));
  for (size_t k = 0; k < batch.tasks.size(); ++k) {
    const BandTask& t = batch.tasks[k];
    std::string argv;
    for (const std::string& word : t.argv) Put(argv, word);
    if (std::string fault = plat::ReplaceFile(TaskFile(batch.jobId, k, ".argv"), argv); !fault.empty())
      return fault;
    for (const std::string& field : {t.scene, t.commandLine, t.image, t.bandImage})
      Put(record, field);
    for (int n : {t.rows.first, t.rows.last, t.sceneIndex, t.band, t.bands}) Put(record, std::to_string(n));
  }
  // The record goes last, after every argv file, so in a new directory its presence means that the
  // tasks' files were written.
  return plat::ReplaceFile(JobDir(batch.jobId) + "/" + kBatchFile, record);
}

std::optional<ClusterBatch> ReadJobDir(const std::string& jobId, std::string& why) {
  std::string path = JobDir(jobId) + "/" + kBatchFile;
  plat::ReadResult read = plat::ReadFile(path, kBatchLimit);
  if (!read.bytes) {
    why = path + ": " + read.reason;
    return std::nullopt;
  }
  Fields f(*read.bytes);
  ClusterBatch batch;
  std::optional<long> started, scenes, tasks;
  // The && chain reads the fields in the order written and stops at the first that does not fit.
  bool ok = f.Next() == std::string(kBatchMagic) && f.Next() == jobId && (started = f.Number()) &&
            (scenes = f.Number()) && (tasks = f.Number());
  for (long k = 0; ok && k < *tasks; ++k) {
    BandTask t;
    // Each declaration reads its fields from left to right, in WriteJobDir's order. Past the end
    // every read gives none, so one check after them all is enough.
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
    plat::ReadResult argv = plat::ReadFile(TaskFile(jobId, static_cast<size_t>(k), ".argv"), kBatchLimit);
    // An argv file that cannot be read leaves the task with an empty argv; the batch is still
    // returned.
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

// The file is empty: JobDirFinished asks only whether it exists.
std::string MarkJobDirFinished(const std::string& jobId) {
  return plat::ReplaceFile(JobDir(jobId) + "/" + kFinishedFile, "");
}

bool JobDirFinished(const std::string& jobId) { return plat::FileExists(JobDir(jobId) + "/" + kFinishedFile); }

}  // namespace cluster
