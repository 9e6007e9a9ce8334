// The editor's Find, Find next and Go to line, asked through the input box.
#include <string>

#include "platform/frontend.h"
#include "platform/text.h"
#include "workfiles/filexxx.h"

namespace workfiles {

namespace {

std::string lastFound;  // what Ctrl+F was last given: F3 finds it again

plat::Control& Text1() { return Filexxx()["Text1"]; }

// Selects the next match after the caret; past the end it goes on from the
// start with a beep.
void FindFrom(const std::string& word) {
  plat::Control& text1 = Text1();
  const std::string& text = text1.Text();
  size_t at = text.find(word, text1.SelStart() + text1.SelLength());
  if (at == std::string::npos) {
    at = text.find(word);
    if (at == std::string::npos) {
      plat::MsgBox("\"" + word + "\" was not found.", plat::kOkOnly, "ADVICE");
      return Filexxx().SetFocus(text1);
    }
    plat::Beep();
  }
  text1.SetSelStart(at);
  text1.SetSelLength(word.size());
  Filexxx().SetFocus(text1);
}

}  // namespace

void Filexxx_Find() {
  std::string word = plat::InputBox("Find: ", "Find");
  FocusBackInText();
  if (word.empty()) return;
  lastFound = word;
  FindFrom(word);
}

void Filexxx_FindNext() {
  if (lastFound.empty()) return Filexxx_Find();
  FindFrom(lastFound);
}

void Filexxx_GoToLine() {
  std::string answer = plat::Trim(plat::InputBox("Line: ", "Go to Line"));
  FocusBackInText();
  if (answer.empty()) return;
  bool number = answer.size() <= 9 && answer.find_first_not_of("0123456789") == std::string::npos;
  if (!number || std::stol(answer) < 1) return plat::Beep();
  GoToLine(std::stol(answer));
}

}  // namespace workfiles
