/*
 * Brings up a private one-node Slurm in a temporary directory and takes it down again. The
 * constructor writes a munge key and a slurm.conf there, points SLURM_CONF at the latter, starts
 * munged, slurmctld and slurmd in that order, and waits until sinfo reports the node idle. A step
 * that fails leaves its reason in unavailable_, which the destructor also reads to decide whether
 * there may be jobs to cancel. The destructor then stops the daemons in reverse order, puts the
 * environment back and deletes the directory.
 */
#include "support/slurm_cluster.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "platform/process/captured_run.h"

extern char** environ;

namespace testing_support {

namespace {

// A port nobody listens on now: the kernel's pick for a socket bound to 0.
int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  // If either call fails, the port stays 0.
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  // Closing the socket gives the port up again, so that a daemon can bind it.
  close(s);
  return port;
}

std::string HostName() {
  char name[256] = {};
  // The last byte is kept out of the call's reach, so the name ends in a null even when it is cut
  // short.
  gethostname(name, sizeof name - 1);
  return name;
}

// The stream is a temporary, closed at the end of its statement, so the bytes are written out
// before chmod. Setting the mode that way keeps the umask out of it.
void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << bytes;
  chmod(path.c_str(), mode);
}

// A file that cannot be opened reads as empty; Words counts on this for a daemon that has written
// no log yet.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Reaps the daemon without blocking if it has ended. The flag keeps the answer, because a process
// can be reaped only once and its pid may then be given to another process.
bool SlurmCluster::Exited(Daemon& d) {
  int status;
  if (!d.ended && waitpid(d.pid, &status, WNOHANG) == d.pid) d.ended = true;
  return d.ended;
}

namespace {

}  // namespace

SlurmCluster::SlurmCluster(int cpus) : cpus_(cpus) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "orvalent-slurm-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    unavailable_ = "no directory for the cluster";
    return;
  }
  dir_ = tmpl;
  node_ = "node" + std::to_string(getpid());
  // munged wants its socket's directory open to all for execute.
  chmod(dir_.c_str(), 0755);
  for (const char* sub : {"munge", "state", "spool"}) mkdir((dir_ + "/" + sub).c_str(), 0755);
  std::string key(1024, '\0');
  std::random_device random;
  for (char& c : key) c = static_cast<char>(random());
  // munged refuses a key that others can read, hence 0600.
  WriteFile(dir_ + "/munge/key", key, 0600);
  std::string socket = dir_ + "/munge/socket";
  std::string host = HostName();
  conf_ = dir_ + "/slurm.conf";
  WriteFile(conf_,
            "ClusterName=orvalent\n"
            "SlurmctldHost=" + host + "(127.0.0.1)\n"
            "SlurmctldPort=" + std::to_string(FreePort()) + "\n"
            "SlurmdPort=" + std::to_string(FreePort()) + "\n"
            "AuthType=auth/munge\nCredType=cred/munge\n"
            "AuthInfo=socket=" + socket + "\n"
            "SlurmUser=root\nSlurmdUser=root\n"
            "StateSaveLocation=" + dir_ + "/state\n"
            "SlurmdSpoolDir=" + dir_ + "/spool\n"
            "SlurmctldPidFile=" + dir_ + "/slurmctld.pid\n"
            "SlurmdPidFile=" + dir_ + "/slurmd.pid\n"
            "SlurmctldLogFile=" + dir_ + "/slurmctld.log\n"
            "SlurmdLogFile=" + dir_ + "/slurmd.log\n"
            "ProctrackType=proctrack/linuxproc\nTaskPlugin=task/none\n"
            "SelectType=select/cons_tres\nSelectTypeParameters=CR_Core\n"
            "SchedulerType=sched/backfill\nMpiDefault=none\nReturnToService=2\n"
            "AccountingStorageType=accounting_storage/none\nJobAcctGatherType=jobacct_gather/none\n"
            "JobCompType=jobcomp/none\nMinJobAge=300\nSlurmctldTimeout=10\nSlurmdTimeout=10\n"
            // A job that could never run is refused at once, as clusters set it.
            "EnforcePartLimits=ALL\n"
            // The node has the CPUs it is given whatever the machine has: a
            // smaller machine would otherwise mark it invalid, never idle.
            "SlurmdParameters=config_overrides\n"
            "NodeName=" + node_ + " NodeHostname=" + host + " NodeAddr=127.0.0.1 CPUs=" + std::to_string(cpus_) +
                " State=UNKNOWN\n"
            "PartitionName=" + partition_ + " Nodes=" + node_ + " Default=YES MaxTime=INFINITE State=UP\n");
  // A flag of its own tells an empty SLURM_CONF from none at all, so the destructor can either set
  // it back or unset it.
  if (const char* old = std::getenv("SLURM_CONF")) {
    hadConf_ = true;
    previousConf_ = old;
  }
  // Set before the daemons start, since they inherit this environment, and so does the sinfo that
  // WaitUntilIdle runs.
  setenv("SLURM_CONF", conf_.c_str(), 1);
  // The && chain stops at the first daemon that fails, so unavailable_ keeps the first cause and
  // WaitUntilIdle does not overwrite it.
  bool started =
      StartDaemon("munged", {"/usr/sbin/munged", "--foreground", "--key-file=" + dir_ + "/munge/key",
                             "--socket=" + socket, "--pid-file=" + dir_ + "/munge/pid",
                             "--log-file=" + dir_ + "/munge/log", "--seed-file=" + dir_ + "/munge/seed"}) &&
      StartDaemon("slurmctld", {"/usr/sbin/slurmctld", "-D", "-c", "-f", conf_}) &&
      StartDaemon("slurmd", {"/usr/sbin/slurmd", "-D", "-N", node_, "-f", conf_});
  if (started) WaitUntilIdle();
}

// Returns true once the process is spawned, which does not mean that it works: a daemon that dies
// later is found by WaitUntilIdle. Only munged is waited for here, for up to 100 x 50 ms = 5 s,
// until its socket exists.
bool SlurmCluster::StartDaemon(const std::string& name, const std::vector<std::string>& argv) {
  if (access(argv[0].c_str(), X_OK) != 0) {
    unavailable_ = argv[0] + " is not installed (scripts/setup-tests installs slurm-wlm and munge)";
    return false;
  }
  std::string words = dir_ + "/" + name + ".words";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, words.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order added: standard output must already be the file when standard
  // error is made a copy of it. Words reads both from there.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> args;
  // The pointers lead into argv's own strings, which outlive the spawn.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns the error number itself and need not set errno.
  int error = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    unavailable_ = name + " could not be started: " + std::strerror(error);
    return false;
  }
  daemons_.push_back({name, pid, false});
  // The munge socket must be there before Slurm's daemons ask for credentials.
  for (int k = 0; name == "munged" && k < 100 && access((dir_ + "/munge/socket").c_str(), F_OK) != 0; ++k) {
    if (Exited(daemons_.back())) {
      unavailable_ = name + " could not start:" + Words(name);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Polls up to 300 times with 100 ms between, so 30 s plus whatever sinfo itself takes. The daemons
// are checked first in each round, so one that has died is reported at once with its own words.
bool SlurmCluster::WaitUntilIdle() {
  for (int k = 0; k < 300; ++k) {
    for (Daemon& d : daemons_)
      if (Exited(d)) {
        unavailable_ = d.name + " could not start:" + Words(d.name);
        return false;
      }
    plat::CapturedRun sinfo = plat::RunCaptured({"sinfo", "-h", "-N", "-o", "%t"}, 10);
    // Searching backwards from position 0 can match only at the start, so the newline after the
    // state does no harm.
    if (sinfo.Succeeded() && sinfo.out.rfind("idle", 0) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  unavailable_ = "the node did not become idle in 30 s:" + Words("slurmd");
  return false;
}

std::string SlurmCluster::Words(const std::string& name) const {
  std::string text = ReadFile(dir_ + "/" + name + ".words");
  std::string log = ReadFile(dir_ + "/" + (name == "munged" ? "munge/log" : name + ".log"));
  text += log;
  // The last few lines say why.
  std::vector<std::string> lines;
  // Splits at newlines and drops empty lines: "a\n\nb" gives "a" and "b". A last line without a
  // newline ends at the text's size.
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::string tail;
  // Of 9 lines, k runs from 3 to 8. The size is compared first because an unsigned subtraction
  // below zero would wrap.
  for (size_t k = lines.size() > 6 ? lines.size() - 6 : 0; k < lines.size(); ++k) tail += "\n  " + lines[k];
  return tail.empty() ? "it said nothing" : tail;
}

// Needs the constructor to have written conf_. Only the controller's port is changed, to one that
// was free a moment ago; the copy lies in dir_ and goes with it.
std::string SlurmCluster::DeadControllerConf() const {
  std::string text = ReadFile(conf_);
  std::string dead = dir_ + "/dead.conf";
  size_t at = text.find("SlurmctldPort=");
  size_t end = text.find('\n', at);
  text.replace(at, end - at, "SlurmctldPort=" + std::to_string(FreePort()));
  WriteFile(dead, text);
  return dead;
}

SlurmCluster::~SlurmCluster() {
  // A test that stopped early leaves no task running on after it.
  if (unavailable_.empty()) {
    // The test may have pointed SLURM_CONF elsewhere meanwhile, so scancel is led back to this
    // cluster.
    setenv("SLURM_CONF", conf_.c_str(), 1);
    plat::RunCaptured({"scancel", "--full", "--user=" + std::to_string(getuid())}, 20);
  }
  // Slurm's daemons first, munged last: they use it to the end.
  for (auto it = daemons_.rbegin(); it != daemons_.rend(); ++it) {
    // An ended daemon must not be signalled, as its pid may belong to another process by now.
    if (Exited(*it)) continue;
    kill(it->pid, SIGTERM);
    // Each daemon gets 5 s to end by itself before SIGKILL.
    for (int k = 0; k < 100 && !Exited(*it); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!Exited(*it)) {
      kill(it->pid, SIGKILL);
      waitpid(it->pid, nullptr, 0);
    }
  }
  if (hadConf_) setenv("SLURM_CONF", previousConf_.c_str(), 1);
  else unsetenv("SLURM_CONF");
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

}  // namespace testing_support
