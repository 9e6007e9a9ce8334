/*
 * Keeps one SlurmChoice for the whole process, handed out by reference so that a change made
 * through it is seen by every later caller, and puts it into words.
 */
#include "cluster/slurm_choice.h"

namespace cluster {

SlurmChoice& TheSlurmChoice() {
  static SlurmChoice choice;
  return choice;
}

std::string ChoiceText(const SlurmChoice& choice) {
  if (!choice.on) return "";
  std::string text = "Slurm: " + std::to_string(choice.bands) + (choice.bands == 1 ? " band" : " bands");
  if (!choice.partition.empty()) text += " on " + choice.partition;
  return text;
}

}  // namespace cluster
