// A real one-node Slurm for the tests: munged, slurmctld and slurmd on this
// host, started as root with a munge key and a slurm.conf written into a
// directory of their own, on ports that were free. SLURM_CONF names that
// configuration while the cluster lives, so sbatch, squeue and scancel (and
// a panel started meanwhile) use it. A cluster that cannot start says why,
// in the daemon's own words; the test skips with that.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

class SlurmCluster {
 public:
  explicit SlurmCluster(int cpus = 4);
  ~SlurmCluster();
  SlurmCluster(const SlurmCluster&) = delete;
  SlurmCluster& operator=(const SlurmCluster&) = delete;

  // Why the cluster is not there, quoting the daemon; empty while it runs.
  const std::string& Unavailable() const { return unavailable_; }
  const std::string& Conf() const { return conf_; }
  const std::string& Dir() const { return dir_; }
  const std::string& Partition() const { return partition_; }
  const std::string& Node() const { return node_; }
  // A slurm.conf of a controller that nobody runs, for the tests of an
  // unreachable one.
  std::string DeadControllerConf() const;

 private:
  struct Daemon {
    std::string name;
    pid_t pid;
    bool ended;  // reaped
  };
  bool StartDaemon(const std::string& name, const std::vector<std::string>& argv);
  bool Exited(Daemon& daemon);
  bool WaitUntilIdle();
  std::string Words(const std::string& name) const;  // a daemon's last lines

  std::string dir_, conf_, partition_ = "orvalent", node_, previousConf_;
  bool hadConf_ = false;
  int cpus_;
  std::vector<Daemon> daemons_;
  std::string unavailable_;
};

}  // namespace testing_support

// Skips the test when the cluster could not start, with its reason.
#define SKIP_WITHOUT(cluster) \
  if (!(cluster).Unavailable().empty()) GTEST_SKIP() << (cluster).Unavailable()
