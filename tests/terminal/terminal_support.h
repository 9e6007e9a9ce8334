// Starting the real panel in tmux, in a directory of the test's own.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "platform/screen/palette.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace testing_support {

// The colour tmux reads back for the text-mode colour n where TERM has 256
// colours, as the tests' tmux-256color has: the nearest of xterm's fixed 256.
inline int TrueColour(int n) { return look::Nearest256(look::TextModeRgb(n)); }

class TerminalTest : public ::testing::Test {
 protected:
  // Starts the panel in workdir without waiting for it; `before` goes in front
  // of its exec in the shell command: variable assignments, or a command and ";".
  term::TmuxSession& Launch(const std::string& before, const std::string& workdir, int cols = 80,
                            int rows = 25, const std::string& termName = "tmux-256color") {
    session_ = std::make_unique<term::TmuxSession>(before + "exec '" + ORVALENT_BINARY + "'", workdir,
                                                   cols, rows, termName);
    return *session_;
  }
  // Starts the panel from an interactive shell with job control, as a user
  // does, so that a stop would really stop it; its process id goes into
  // pidFile in workdir, and `before` in front of it on the shell's command
  // line: variable assignments. Waits for its first frame.
  term::TmuxSession& StartFromShell(const std::string& workdir, const std::string& pidFile,
                                    const std::string& before = "") {
    session_ = std::make_unique<term::TmuxSession>("PS1='$ ' exec bash --norc --noprofile -i", workdir);
    EXPECT_TRUE(session_->WaitForText("$")) << session_->Dump();
    session_->Type(before + "sh -c 'echo $$ >" + pidFile + "; exec " + ORVALENT_BINARY + "'\r");
    EXPECT_TRUE(session_->WaitForText("About")) << session_->Dump();
    return *session_;
  }
  // Starts the panel in the test's directory and waits for its first frame.
  term::TmuxSession& StartPanel(int cols = 80, int rows = 25) {
    Launch("", dir.path(), cols, rows);
    EXPECT_TRUE(session_->WaitForText("ORVALENT 1.2")) << session_->Dump();
    EXPECT_TRUE(session_->WaitFor([](const term::TmuxSession& s) { return s.Find("About").has_value(); }));
    return *session_;
  }
  // The text shows up first at that cell.
  bool WaitForCells(int row, int col, const std::string& text) const {
    return session_->WaitFor([&](const term::TmuxSession& s) {
      auto pos = s.Find(text);
      return pos && *pos == term::Pos{row, col};
    });
  }

  // The scene in a directory of its own, which POVRAY.DEF names as the image directory.
  void WriteScene(const std::string& name, const std::string& bytes) {
    mkdir((dir.path() + "/scenes").c_str(), 0755);
    dir.Write("scenes/" + name, bytes);
    dir.Write("POVRAY.DEF", "+l/usr/share/povray/include \r\n+l" + dir.path() + "/scenes \r\n");
  }
  // Browse beside the work file, put the first file on the work list, choose
  // it there and press Edit.
  void EditFirstFile(term::TmuxSession& s, const std::string& name) {
    ASSERT_TRUE(s.Click(15, 22));  // Br
    ASSERT_TRUE(s.WaitForText("WORK FILES")) << s.Dump();
    ASSERT_TRUE(s.Click(6, 12));   // the file list's first row
    ASSERT_TRUE(s.Click(7, 37));   // Add
    ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) {
      return t.Screen()[7].find(name) != std::string::npos;
    })) << s.Dump();
    ASSERT_TRUE(s.Click(7, 50));   // the work list's entry
    ASSERT_TRUE(s.Click(15, 37));  // Edit
    ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) {
      auto title = t.Find(" " + name + " ");
      return title && title->row == 2;
    })) << s.Dump();
  }

  TempDir dir;
  std::unique_ptr<term::TmuxSession> session_;
};

}  // namespace testing_support
