// What `orvalent --version` answers in full: the name and version, then the
// copyright and the licence.
#pragma once
#include <string>

namespace testing_support {

inline const std::string kVersionAnswer =
    std::string("orvalent ") + ORVALENT_VERSION + "\n" +
    "Copyright (C) 2026 The Orvalent developers\n"
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace testing_support
