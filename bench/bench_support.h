// What the benchmarks share: the environment of the programs they start and
// the figures they print.
#pragma once
#include <string>
#include <vector>

#include "pty_program.h"

// This process's environment with TERM=xterm-256color and a UTF-8 locale.
std::vector<std::string> Environment();

double Median(std::vector<double> v);
double Ms(Clock::duration d);
