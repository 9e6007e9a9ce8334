#include <gtest/gtest.h>

#include <string>

#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;

class MessageBoxTerminal : public TerminalTest {};

// The work files form warns that the image directory of POVRAY.DEF is not
// there; with a path of 200 characters the box still fits 80x25.
TEST_F(MessageBoxTerminal, AWarningNamingALongPathFitsTheScreenAndItsOkClosesIt) {
  const std::string images = "/" + std::string(199, 'q');
  dir.Write("POVRAY.DEF", "+l/usr/share \r\n+l" + images + " \r\n");
  term::TmuxSession& s = StartPanel();
  ASSERT_TRUE(s.Click(15, 21));  // "Browse" beside the work file
  ASSERT_TRUE(s.WaitForText(" WARNING ")) << s.Dump();
  auto title = s.Find(" WARNING ");
  std::string top = s.Screen()[static_cast<size_t>(title->row)];
  EXPECT_NE(top.find("╔"), std::string::npos) << s.Dump();
  EXPECT_NE(top.find("╗"), std::string::npos) << "the box passes the right edge\n" << s.Dump();
  EXPECT_TRUE(s.Find("Cannot list the image directory")) << s.Dump();
  EXPECT_TRUE(s.Find(images.substr(0, 73) + "...")) << s.Dump();
  EXPECT_TRUE(s.Find("No such file or directory")) << s.Dump();
  auto ok = s.Find("[ OK ]");
  ASSERT_TRUE(ok) << s.Dump();
  ASSERT_TRUE(s.Click(ok->row, ok->col + 2));
  EXPECT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return !t.Find(" WARNING "); })) << s.Dump();
  EXPECT_TRUE(s.Find("WORK FILES")) << s.Dump();
}

}  // namespace
