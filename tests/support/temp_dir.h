// A fresh directory that a test works in; the old working directory comes back.
#pragma once
#include <string>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  // The directory as the system reports it, every symbolic link resolved.
  std::string RealPath() const;
  // Writes a file under the directory, bytes as they are.
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_, previous_;
};

}  // namespace testing_support
