// What a front end provides to the forms: the modal message and input boxes,
// the beep, the screen size and handing the terminal to another program. The
// terminal and the headless front end implement it. The clipboard is the
// program's own, whatever the front end.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/picture.h"
#include "platform/process/command.h"

namespace plat {

// Message box styles and results.
constexpr int kOkOnly = 0;
constexpr int kOkCancel = 1;  // OK the default
constexpr int kOkCancelDefaultCancel = 257;
constexpr int kYesNoCancel = 3;  // Yes the default
constexpr int kResultOk = 1;
constexpr int kResultCancel = 2;
constexpr int kResultYes = 6;
constexpr int kResultNo = 7;

// A program run with the terminal handed to it.
struct ChildRun {
  std::vector<std::string> argv;
  std::vector<std::string> banner;  // lines shown before it starts
  bool newBatch = false;            // the screen is cleared before the banner
  // The line on the terminal's bottom row while it runs, made of the text
  // it wrote and its time so far, without the time it was stopped (see
  // Relay::bottomRow); unset: it has the whole terminal.
  std::function<std::string(std::string_view text, double seconds)> progressRow;
  // After a failed run: the lines shown under its output, before the user
  // presses Enter to come back, or Esc where more runs follow (stopsRest).
  std::function<std::vector<std::string>(const RunResult&)> failureNote;
  bool stopsRest = false;
  // As soon as the program has ended, before any note or prompt: what must
  // be kept even if the panel is ended meanwhile is kept here.
  std::function<void(const RunResult&)> ended;
};

struct ChildRunEnd {
  RunResult result;
  bool restStopped = false;  // Esc at the prompt after a failed run
};

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Modal: returns 1 for OK, 2 for Cancel. Lines of text are split at CR LF.
  virtual int MessageBox(const std::string& text, int style, const std::string& title) = 0;
  // Modal: the text typed, empty on Cancel.
  virtual std::string InputBox(const std::string& prompt, const std::string& title) = 0;
  virtual void Beep() = 0;
  virtual ScreenSize Screen() const = 0;
  // Whether a message box of this text shows all its lines on the screen as
  // it is now, none cut for want of rows.
  virtual bool MessageBoxShowsAll(const std::string& text) const = 0;
  // Runs the program and waits; the forms are drawn anew afterwards.
  virtual ChildRunEnd RunChild(const ChildRun& run) = 0;
  // Shows the forms as they stand now, in the middle of an event procedure.
  virtual void Refresh() = 0;
  // Shows the forms, then waits up to ms for the user: true when Esc or
  // Ctrl-C came meanwhile. Other keys and the mouse are dropped: a batch
  // that is followed takes nothing else.
  virtual bool WaitForInterrupt(int ms) = 0;
  // The pictures over the whole screen until a key other than the arrows,
  // which step through them; the forms are drawn anew afterwards.
  virtual void ShowPictures(PictureShow& show) = 0;
};

void UseFrontend(Frontend& frontend);
Frontend& TheFrontend();

inline int MsgBox(const std::string& text, int style, const std::string& title) {
  return TheFrontend().MessageBox(text, style, title);
}
inline void Beep() { TheFrontend().Beep(); }
inline ChildRunEnd RunChild(const ChildRun& run) { return TheFrontend().RunChild(run); }
inline void Refresh() { TheFrontend().Refresh(); }
inline bool WaitForInterrupt(int ms) { return TheFrontend().WaitForInterrupt(ms); }
inline void ShowPictures(PictureShow& show) { TheFrontend().ShowPictures(show); }

inline std::string InputBox(const std::string& prompt, const std::string& title) {
  return TheFrontend().InputBox(prompt, title);
}

// One text that outlives every form; it holds what a multi-line text holds.
class Clipboard {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
 private:
  std::string text_;
};
Clipboard& TheClipboard();

// A refusal or a failure, or advice that must not be missed: a beep, then
// the box; the button pressed.
inline int Alert(const std::string& text, int style, const std::string& title) {
  Beep();
  return MsgBox(text, style, title);
}

// F1 where a form has no Help text: its keys and mouse acts in an OK box
// titled "Keys", without a beep.
inline void KeysBox(const std::string& text) { MsgBox(text, kOkOnly, "Keys"); }

// A refusal or a failure: a beep, then an OK box titled "WARNING".
inline void Warning(const std::string& text) { Alert(text, kOkOnly, "WARNING"); }

}  // namespace plat
