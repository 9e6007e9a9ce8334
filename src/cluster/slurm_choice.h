// Whether TRACE goes to Slurm, and how: what `orvalent --slurm` and its
// options chose for the whole run of the program.
#pragma once
#include <string>

namespace cluster {

struct SlurmChoice {
  bool on = false;
  std::string partition;  // empty: the cluster's default partition
  int bands = 4;          // per scene
  int cpusPerBand = 1;
  std::string timeLimit;  // in sbatch's forms; empty: the partition's
};

SlurmChoice& TheSlurmChoice();

// "Slurm: 8 bands", with the partition where one was given; empty without --slurm.
std::string ChoiceText(const SlurmChoice& choice);

}  // namespace cluster
