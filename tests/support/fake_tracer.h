// The fake povray of the fixtures first on PATH for as long as it lives; it
// writes each run's arguments, one per line, to a file.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

class FakeTracerOnPath {
 public:
  explicit FakeTracerOnPath(std::string dir = ORVALENT_FIXTURES) {
    const char* old = std::getenv("PATH");
    old_ = old ? old : "";
    setenv("PATH", (dir + ":" + old_).c_str(), 1);
    unsetenv("FAKE_POVRAY_DO");
    unsetenv("FAKE_POVRAY_LOG");
    unsetenv("FAKE_POVRAY_SAY");
  }
  ~FakeTracerOnPath() {
    setenv("PATH", old_.c_str(), 1);
    unsetenv("FAKE_POVRAY_DO");
    unsetenv("FAKE_POVRAY_SAY");
  }
  FakeTracerOnPath(const FakeTracerOnPath&) = delete;
  FakeTracerOnPath& operator=(const FakeTracerOnPath&) = delete;

  // What the next runs do: "fail" (exit 3), "kill" (SIGKILL), "flood", "linger",
  // "deaf" (runs on, ignoring SIGTERM and SIGHUP).
  void Do(const char* what) { setenv("FAKE_POVRAY_DO", what, 1); }
  // What they write first, with printf's backslash escapes ("\\033", "\\n").
  void Say(const char* text) { setenv("FAKE_POVRAY_SAY", text, 1); }

 private:
  std::string old_;
};

// The runs recorded in the log: each its arguments after argv[0].
std::vector<std::vector<std::string>> RecordedRuns(const std::string& log);

}  // namespace testing_support
