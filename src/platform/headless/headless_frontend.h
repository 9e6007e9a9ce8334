// The scripted front end for tests: answers boxes from queues the test
// fills, records every box and beep, and draws the forms without a terminal.
#pragma once
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/frontend.h"
#include "platform/screen/grid.h"
#include "platform/screen/input.h"

namespace headless {

struct BoxRecord {
  std::string text;
  int style;
  std::string title;
  bool beeped;  // a beep came after the box before it (or the start) and before this one
  bool operator==(const BoxRecord& o) const {
    return text == o.text && style == o.style && title == o.title && beeped == o.beeped;
  }
};

struct InputBoxRecord {
  std::string prompt, title;
  bool operator==(const InputBoxRecord& o) const { return prompt == o.prompt && title == o.title; }
};

// A program run: it is really started, with this process's terminal.
struct RunRecord {
  std::vector<std::string> argv, banner;
  plat::RunResult result;
  std::vector<std::string> failureNote;  // empty after a run that succeeded
  size_t formsShown;        // while it ran
  bool newBatch, stopsRest;
  std::function<std::string(std::string_view, double)> progressRow;
  bool restStopped = false;  // Esc answered its prompt
};

class HeadlessFrontend : public plat::Frontend {
 public:
  HeadlessFrontend();
  ~HeadlessFrontend() override;

  int MessageBox(const std::string& text, int style, const std::string& title) override;
  std::string InputBox(const std::string& prompt, const std::string& title) override;
  void Beep() override {
    ++beeps;
    beepPending_ = true;
  }
  plat::ScreenSize Screen() const override { return size; }
  bool MessageBoxShowsAll(const std::string& text) const override;
  plat::ChildRunEnd RunChild(const plat::ChildRun& run) override;
  // Each frame shown in the middle of an event procedure is kept, drawn.
  void Refresh() override { refreshes.push_back(Draw()); }
  // Each wait really waits, unless onWait is set: then it answers instead
  // (true: Esc). The frame shown at the last wait is kept.
  bool WaitForInterrupt(int ms) override;
  // Each picture shown is kept; the keys queued by PictureKeys step through
  // them, and the show ends at a key that ends it or when none is left.
  void ShowPictures(plat::PictureShow& show) override;

  // The answer to the next message box; a box with none queued fails the test.
  void Answer(int result) { answers_.push_back(result); }
  // What the user types into the next input box ("" is also Cancel).
  void AnswerInput(std::string answer) { typed_.push_back(std::move(answer)); }
  // Esc at the prompt after the next failed run that offers it (Enter otherwise).
  void StopAtPrompt() { stops_.push_back(true); }
  bool AllAnswered() const {
    return answers_.empty() && typed_.empty() && pictureKeys_.empty() && stops_.empty();
  }
  void PictureKeys(std::initializer_list<look::Input> keys) {
    pictureKeys_.insert(pictureKeys_.end(), keys.begin(), keys.end());
  }

  // A key or mouse report, delivered as the terminal would.
  void Send(const look::Input& in);
  look::Grid Draw() const;

  std::vector<BoxRecord> boxes;
  std::vector<InputBoxRecord> inputBoxes;
  int beeps = 0;
  std::vector<RunRecord> runs;
  std::vector<look::Grid> refreshes;
  std::function<bool()> onWait;
  int waits = 0;
  look::Grid lastWaitFrame{0, 0};
  std::vector<std::vector<plat::Picture>> shows;
  plat::TerminalKind pictureKind;
  // The screen the forms are drawn on and the mouse reports come from, as
  // the desktop keeps it: a test sets it to try a terminal of that size.
  plat::ScreenSize& size;

 private:
  bool beepPending_ = false;
  std::deque<int> answers_;
  std::deque<std::string> typed_;
  std::deque<look::Input> pictureKeys_;
  std::deque<bool> stops_;
};

// Back to a program that has just started: no form shown, colour table
// fresh, clipboard empty.
void ResetDesktop();

}  // namespace headless
