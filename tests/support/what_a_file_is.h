// What a file is beyond its bytes, as the system's own tools show it: its
// ACL, every extended attribute, its file attributes, owner, group and mode.
#pragma once
#include <string>

#include "install/shell_run.h"

namespace testing_support {

inline std::string WhatAFileIs(const std::string& name) {
  const std::string q = "'" + name + "'";
  return ShellRun("getfacl -cp " + q + " && getfattr -d -m - -e hex " + q + " | tail -n +2 && lsattr " + q +
                  " | cut -d' ' -f1 && stat -c '%u %g %a' " + q)
      .out;
}

// The ACL, an extended attribute and a file attribute that every writer keeps.
inline bool GiveAclAndAttributes(const std::string& name) {
  const std::string q = "'" + name + "'";
  return ShellRun("setfacl -m u:nobody:rw " + q + " && setfattr -n user.note -v kept " + q + " && chattr +A " + q)
             .status == 0;
}

}  // namespace testing_support
