// Runs a /bin/sh command line with no terminal (standard input from
// /dev/null) and keeps what it wrote to each stream and its exit status.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

struct ShellResult {
  int status = -1;  // the exit status, or -1 when it did not exit
  std::string out, err;
};

inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file of its own for one stream, removed with it.
class StreamFile {
 public:
  StreamFile() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvalent-stream-XXXXXX").string();
    int fd = mkstemp(tmpl.data());
    if (fd >= 0) close(fd);
    path_ = tmpl;
  }
  ~StreamFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// In the current directory.
inline ShellResult ShellRun(const std::string& command) {
  StreamFile out, err;
  int raw = std::system(("(" + command + ") </dev/null >'" + out.path() + "' 2>'" + err.path() + "'").c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, FileText(out.path()), FileText(err.path())};
}

// A name as one word for /bin/sh.
inline std::string ShellWord(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace testing_support
