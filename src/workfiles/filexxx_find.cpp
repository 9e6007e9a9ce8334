// The editor's Find, Find next, Replace and Go to line, asked through the
// input box.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/files/text.h"
#include "platform/forms/frontend.h"
#include "platform/forms/multiline_text.h"
#include "workfiles/filexxx.h"

namespace workfiles {

namespace {

std::string lastFound;  // what Ctrl+F was last given: F3 finds it again

plat::Control& Text1() { return Filexxx()["Text1"]; }

// A capital letter in the word makes it match case: said in the prompts.
const char kCaseRule[] = " (a capital letter matches case): ";

std::string ReplaceRefusal() {
  return "The text would be longer than " + std::to_string(plat::kMultiLineTextLimit) +
         " bytes:\r\nnothing more was replaced.";
}

void NotFound(const std::string& word) {
  plat::MsgBox("\"" + word + "\" was not found.", plat::kOkOnly, "ADVICE");
  FocusBackInText();
}

// Selects the next match after the caret; past the end it goes on from the
// start with a beep.
void FindFrom(const std::string& word) {
  plat::Control& text1 = Text1();
  const std::string& text = text1.Text();
  size_t at = plat::FindSmartCase(text, word, text1.SelStart() + text1.SelLength());
  if (at == std::string::npos) {
    at = plat::FindSmartCase(text, word, 0);
    if (at == std::string::npos) return NotFound(word);
    plat::Beep();
  }
  text1.SetSelStart(at);
  text1.SetSelLength(word.size());
  FocusBackInText();
}

size_t CountMatches(const std::string& text, const std::string& word) {
  size_t n = 0;
  for (size_t at = plat::FindSmartCase(text, word, 0); at != std::string::npos;
       at = plat::FindSmartCase(text, word, at + word.size()))
    ++n;
  return n;
}

// Every match in one pass, from the first to the last: one change.
void ReplaceAll(const std::string& word, const std::string& with) {
  plat::MultiLineText& t = Text1().Lines();
  const std::string& text = t.Text();
  size_t first = plat::FindSmartCase(text, word, 0), from = first, end = first;
  std::string replaced;
  for (size_t at = first; at != std::string::npos; at = plat::FindSmartCase(text, word, from)) {
    replaced.append(text, from, at - from).append(with);
    from = end = at + word.size();
  }
  t.SetSelStart(first);
  t.SetSelLength(end - first);
  if (!t.ReplaceSelection(replaced, true)) plat::Warning(ReplaceRefusal());
}

// The box may stand over the selected match: the question quotes its line,
// tabs as blanks, cut after about 60 bytes.
std::string MatchLine(const plat::MultiLineText& t, size_t at) {
  int line = t.LineOf(at);
  std::string text(t.Line(line));
  std::replace(text.begin(), text.end(), '\t', ' ');
  text = plat::Trim(text);
  size_t end = 0;
  while (end < text.size() && end < 60) end = plat::NextCharEnd(text, end);
  if (end < text.size()) text = text.substr(0, end) + "...";
  return "Line " + std::to_string(line + 1) + ": " + text;
}

// Match by match, each selected and asked about; what was replaced is one
// change. Cancel stops, keeping what was replaced.
void ReplaceOneByOne(const std::string& word, const std::string& with) {
  size_t replaced = 0;
  for (size_t at = plat::FindSmartCase(Text1().Text(), word, 0); at != std::string::npos;) {
    // Held anew for each match: the box's frames take the text's mark as
    // drawn, and what changes after the box must mark it again.
    plat::MultiLineText& t = Text1().Lines();
    t.SetSelStart(at);
    t.SetSelLength(word.size());
    int answer = plat::MsgBox("Replace this one?\r\n" + MatchLine(t, at), plat::kYesNoCancel, "Replace");
    if (answer == plat::kResultCancel) break;
    if (answer == plat::kResultYes) {
      if (!Text1().Lines().ReplaceSelection(with, true)) {
        plat::Warning(ReplaceRefusal());
        break;
      }
      ++replaced;
    }
    at = plat::FindSmartCase(t.Text(), word, at + (answer == plat::kResultYes ? with.size() : word.size()));
  }
  Text1().Lines().JoinLastSteps(replaced);
}

}  // namespace

void Filexxx_Find() {
  std::string word = plat::InputBox(std::string("Find") + kCaseRule, "Find");
  FocusBackInText();
  if (word.empty()) return;
  lastFound = word;
  FindFrom(word);
}

void Filexxx_FindNext() {
  if (lastFound.empty()) return Filexxx_Find();
  FindFrom(lastFound);
}

// The house's input box answers an empty field as it answers Cancel, so an
// empty replacement cancels too.
void Filexxx_Replace() {
  std::string word = plat::InputBox(std::string("Replace") + kCaseRule, "Replace");
  FocusBackInText();
  if (word.empty()) return;
  std::string with = plat::InputBox("Replace \"" + word + "\" with: ", "Replace");
  FocusBackInText();
  if (with.empty()) return;
  size_t n = CountMatches(Text1().Text(), word);
  if (n == 0) return NotFound(word);
  std::string times = n == 1 ? "once" : std::to_string(n) + " times";
  int answer = plat::MsgBox("\"" + word + "\" is found " + times + ".\r\nReplace every one with \"" + with +
                                "\"?\r\nNo asks at each one; Cancel replaces none.",
                            plat::kYesNoCancel, "Replace");
  if (answer == plat::kResultYes) ReplaceAll(word, with);
  else if (answer == plat::kResultNo) ReplaceOneByOne(word, with);
  FocusBackInText();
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
