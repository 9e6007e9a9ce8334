#include "platform/scene/scene_lexer.h"

#include <algorithm>

#include "platform/files/text.h"
#include "platform/scene/scene_words.h"

namespace plat {

namespace {

// The language's words are ASCII; the locale's classes would cost a call a byte.
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool WordStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool WordByte(char c) { return WordStart(c) || Digit(c); }

// Without kinds it finds only the state at the line's end: in code, that
// changes only at a comment's or a string's mark, and no token holds a '/'
// or a '"', so it goes from one of those bytes to the next.
class LineScanner {
 public:
  LineScanner(std::string_view line, SceneState state, std::vector<SceneKind>* kinds)
      : line_(line), state_(state), kinds_(kinds) {
    if (kinds_) kinds_->assign(line.size(), SceneKind::Text);
  }

  SceneState Run() {
    while (at_ < line_.size()) {
      if (state_.commentDepth > 0) BlockComment();
      else if (state_.inString) String(at_);
      else if (kinds_) Token();
      else CommentOrString();
    }
    return state_;
  }

 private:
  // Whether the two bytes at i are a comment's mark such as "/*".
  bool At(size_t i, const char (&mark)[3]) const {
    return i + 1 < line_.size() && line_[i] == mark[0] && line_[i + 1] == mark[1];
  }
  void Mark(size_t from, size_t to, SceneKind kind) {
    if (!kinds_) return;
    std::fill(kinds_->begin() + static_cast<std::ptrdiff_t>(from),
              kinds_->begin() + static_cast<std::ptrdiff_t>(to), kind);
  }

  // Inside a block comment only "/*" and "*/" count, as in povray: a quote
  // there opens no string.
  void BlockComment() {
    size_t from = at_;
    while (at_ < line_.size() && state_.commentDepth > 0) {
      if (At(at_, "/*")) ++state_.commentDepth, at_ += 2;
      else if (At(at_, "*/")) --state_.commentDepth, at_ += 2;
      else ++at_;
    }
    Mark(from, at_, SceneKind::Comment);
  }

  // A comment's or a string's start at at_, where true.
  bool CommentOrStringStart() {
    size_t from = at_;
    if (At(at_, "//")) {
      at_ = line_.size();
      Mark(from, at_, SceneKind::Comment);
      return true;
    }
    if (At(at_, "/*")) {
      ++state_.commentDepth;
      at_ += 2;
      Mark(from, at_, SceneKind::Comment);
      return true;
    }
    if (line_[at_] == '"') {
      state_.inString = true;
      String(at_++);
      return true;
    }
    return false;
  }

  void CommentOrString() {
    while (at_ < line_.size() && line_[at_] != '/' && line_[at_] != '"') ++at_;
    if (at_ < line_.size() && !CommentOrStringStart()) ++at_;
  }

  void Token() {
    size_t from = at_;
    char c = line_[at_];
    if (CommentOrStringStart()) return;
    if (c == '#') return Directive();
    if (Digit(c) || (c == '.' && at_ + 1 < line_.size() && Digit(line_[at_ + 1]))) return Number();
    if (WordStart(c)) {
      while (at_ < line_.size() && WordByte(line_[at_])) ++at_;
      // Every keyword begins with a small letter, so a name such as Red is
      // known without a look-up.
      if (c >= 'a' && IsSceneKeyword(line_.substr(from, at_ - from))) Mark(from, at_, SceneKind::Keyword);
      return;
    }
    ++at_;
  }

  // From after the opening quote at from, or a line's start in a string: a
  // backslash takes the byte after it, so \" stays in the string, and a
  // string with no closing quote goes on to the next line.
  void String(size_t from) {
    while (at_ < line_.size() && line_[at_] != '"') at_ += line_[at_] == '\\' ? 2 : 1;
    if (at_ < line_.size()) {
      state_.inString = false;
      ++at_;
    }
    at_ = std::min(at_, line_.size());
    Mark(from, at_, SceneKind::String);
  }

  // povray allows blanks between '#' and the word.
  void Directive() {
    size_t from = at_++;
    while (at_ < line_.size() && (line_[at_] == ' ' || line_[at_] == '\t')) ++at_;
    size_t word = at_;
    while (at_ < line_.size() && WordByte(line_[at_])) ++at_;
    if (IsSceneDirective(line_.substr(word, at_ - word))) Mark(from, at_, SceneKind::Directive);
    else at_ = from + 1;
  }

  // Digits with one point and an exponent: 1, 1.5, .5, 2e-3.
  void Number() {
    size_t from = at_;
    while (at_ < line_.size() && Digit(line_[at_])) ++at_;
    if (at_ < line_.size() && line_[at_] == '.') {
      ++at_;
      while (at_ < line_.size() && Digit(line_[at_])) ++at_;
    }
    if (at_ < line_.size() && (line_[at_] == 'e' || line_[at_] == 'E')) {
      size_t exp = at_ + 1;
      if (exp < line_.size() && (line_[exp] == '+' || line_[exp] == '-')) ++exp;
      if (exp < line_.size() && Digit(line_[exp])) {
        at_ = exp;
        while (at_ < line_.size() && Digit(line_[at_])) ++at_;
      }
    }
    Mark(from, at_, SceneKind::Number);
  }

  std::string_view line_;
  SceneState state_;
  std::vector<SceneKind>* kinds_;
  size_t at_ = 0;
};

}  // namespace

SceneState ScanSceneLine(std::string_view line, SceneState start, std::vector<SceneKind>& kinds) {
  return LineScanner(line, start, &kinds).Run();
}

SceneState SceneStateAfter(std::string_view line, SceneState start) {
  return LineScanner(line, start, nullptr).Run();
}

bool IsSceneFileName(std::string_view name) {
  if (name.size() < 4 || name[name.size() - 4] != '.') return false;
  std::string_view ending = name.substr(name.size() - 3);
  for (std::string_view known : {"pov", "inc", "ini", "mcr"})
    if (SameIgnoringCase(ending, known)) return true;
  return false;
}

}  // namespace plat
