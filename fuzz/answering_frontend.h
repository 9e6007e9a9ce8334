// A front end for fuzz targets: says OK to every box, gives a name to every
// input box, runs nothing, and is never interrupted.
#pragma once
#include <string>

#include "platform/forms/frontend.h"

class AnsweringFrontend : public plat::Frontend {
 public:
  int MessageBox(const std::string&, int, const std::string&) override { return plat::kResultOk; }
  std::string InputBox(const std::string&, const std::string&) override { return "FUZZ.POV"; }
  void Beep() override {}
  plat::ScreenSize Screen() const override { return {80, 25}; }
  bool MessageBoxShowsAll(const std::string&) const override { return true; }
  plat::ChildRunEnd RunChild(const plat::ChildRun&) override { return {}; }
  void Refresh() override {}
  bool WaitForInterrupt(int) override { return false; }
  void ShowPictures(plat::PictureShow&) override {}
};
