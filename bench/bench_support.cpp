/*
 * Filters the inherited environment for child programs and reduces timing samples to printable
 * figures.
 */
#include "bench_support.h"

#include <algorithm>
#include <cmath>

extern char** environ;

std::vector<std::string> Environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string var = *e;
    // rfind at position 0 returns 0, hence false, only for a variable starting with that prefix.
    if (var.rfind("TERM=", 0) && var.rfind("LC_ALL=", 0) && var.rfind("LINES=", 0) &&
        var.rfind("COLUMNS=", 0))
      env.push_back(var);
  }
  env.push_back("TERM=xterm-256color");
  env.push_back("LC_ALL=C.UTF-8");
  return env;
}

double Median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  // Even counts average the middle two: 1, 2, 4, 9 gives 3.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

