// A program that has just started, in an empty directory of its own, on the
// headless front end.
#pragma once
#include <gtest/gtest.h>

#include "panel/ray1.h"
#include "panel/ray_module.h"
#include "platform/headless/headless_frontend.h"
#include "support/temp_dir.h"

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

  TempDir dir;
  headless::HeadlessFrontend ui;
};

}  // namespace testing_support
