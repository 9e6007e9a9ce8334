// A program that has just started, in an empty directory of its own, on the
// headless front end.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "panel/ray1.h"
#include "platform/headless/headless_frontend.h"
#include "ray/ray_module.h"
#include "support/temp_dir.h"

namespace headless {
// A box as a failed comparison shows it.
inline void PrintTo(const BoxRecord& b, std::ostream* os) {
  *os << "{\"" << b.text << "\", " << b.style << ", \"" << b.title << "\", "
      << (b.beeped ? "beeped" : "no beep") << "}";
}
}  // namespace headless

namespace testing_support {

class PanelTest : public ::testing::Test {
 protected:
  PanelTest() { RAY::ResetShared(); }
  ~PanelTest() override { EXPECT_TRUE(ui.AllAnswered()) << "a queued answer was not used"; }

  plat::Form& StartPanel() {
    panel::Ray1().Show();
    return panel::Ray1();
  }
  plat::Control& Ray1(const char* name) { return panel::Ray1()[name]; }

  // What a user does at the keyboard and mouse, delivered as the terminal would.
  void Click(int row, int col) {
    ui.Send(look::Input::At(look::Mouse::Press, row, col));
    ui.Send(look::Input::At(look::Mouse::Release, row, col));
  }
  void Press(look::Key k) { ui.Send(look::Input::Press(k)); }
  void TypeKeys(const std::string& s) {
    for (char c : s) ui.Send(look::Input::Typed(std::string(1, c)));
  }

  TempDir dir;
  headless::HeadlessFrontend ui;
};

}  // namespace testing_support
