// Finding the program's companion executables: the small programs it runs
// for work it keeps out of its own process. They stand beside the binary in
// the build tree, and in the install's libexec directory once installed.
#pragma once
#include <stdexcept>
#include <string>

namespace plat {

// A companion that is nowhere it should be: a broken build or install.
// what() names the companion and every place it was looked for.
struct CompanionMissing : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The file of the running binary (/proc/self/exe), links resolved.
std::string RunningProgram();

// The executable companion NAME of the program whose binary is PROGRAM:
// beside it, else in its install's libexec directory (for /usr/bin/orvalent,
// /usr/libexec/orvalent/NAME). Throws CompanionMissing when neither holds one.
std::string CompanionOf(const std::string& program, const std::string& name);

// The companion NAME of the running binary.
std::string CompanionProgram(const std::string& name);

}  // namespace plat
