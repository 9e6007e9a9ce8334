#include <optional>
#include <string>
#include <utility>

#include "panel/ray1.h"
#include "platform/files/files.h"
#include "platform/files/text.h"
#include "platform/forms/frontend.h"
#include "platform/forms/text_brackets.h"
#include "platform/scene/scene_lexer.h"
#include "ray/ray_module.h"
#include "workfiles/filexxx.h"
#include "workfiles/scene_text.h"

namespace workfiles {

namespace {

// The file that the text came from, as it stood at load (none when it was
// missing), and whether part of it is missing from the text: SAVE FILE asks
// before it writes over that file. Where the text holds its first bytes,
// the rest from restFrom on is written after the text; an unreadable file
// has no rest to keep.
std::string loadedPath;
std::optional<plat::FileIdentity> loadedIdentity;
bool loadedInPart = false;
std::optional<size_t> restFrom;
// The text as it was loaded or last saved: "Return to Control" asks before
// it drops a text that differs from it.
std::string savedText;

plat::Control& Text1() { return Filexxx()["Text1"]; }
std::string CaptionPath() { return plat::JoinPath(RAY::Img_Path, Filexxx().caption); }

void Warn(const std::string& text) { RAY::Show_Msg(text, plat::kOkOnly, "WARNING"); }

std::string CannotWrite(const std::string& path, const std::string& reason) {
  return "Cannot write " + path + ":\r\n" + reason;
}

std::string WhatWasLoaded(const LoadedText& loaded) {
  if (loaded.lines == 0) return "nothing of it could be loaded.";
  std::string bytes = " (" + std::to_string(loaded.text.size()) + " bytes) ";
  if (loaded.lines == 1) return "only its first line" + bytes + "was loaded.";
  return "only its first " + std::to_string(loaded.lines) + " lines" + bytes + "were loaded.";
}

std::string CutNotice(const std::string& name, const LoadedText& loaded) {
  std::string why = loaded.cut == LoadedText::Cut::CtrlZ
                        ? "The text of " + name + " ends at a Ctrl-Z byte;\r\n"
                          "what follows it was not loaded."
                        : name + " is longer than the editor holds;\r\n" + WhatWasLoaded(loaded);
  return why + "\r\nSAVE FILE keeps the rest of the file after the text.";
}

bool Confirmed(const std::string& question) {
  return RAY::Show_Msg(question, plat::kOkCancelDefaultCancel, "WARNING") == plat::kResultOk;
}

// Before SAVE FILE writes over the loaded file: whether it changed or
// appeared since the load, or the text holds only part of it. The file is
// known by its device and inode, whatever name reaches it; a question
// through a link names the file that OK changes.
bool MayWriteOver(const std::string& path, const RAY::WriteQuestion& ask, bool& isLoadedFile) {
  std::optional<plat::FileIdentity> now = plat::IdentityOf(path);
  bool sameFile = now && loadedIdentity && now->SameFile(*loadedIdentity);
  isLoadedFile = sameFile || path == loadedPath;
  const std::string& name = Filexxx().caption;
  const std::string overIt = "\r\nWrite the editor's text over it?";
  auto confirmed = [&](const std::string& question) { return Confirmed(ask.Text(question)); };
  if (isLoadedFile && now && !loadedIdentity)
    return confirmed(name + " has appeared since the editor found it missing." + overIt);
  if (isLoadedFile && now && *now != *loadedIdentity)
    return confirmed(name + " was changed on disk since it was loaded." + overIt);
  if (sameFile && loadedInPart)
    return confirmed(name + " was not loaded whole.\r\nWrite the editor's text over " +
                     (restFrom ? "its loaded part?" : "the whole file?"));
  return true;
}

// Whether SAVE FILE under a new name would write over a file other than the
// one the text came from.
bool ReplacesAnotherFile(const std::string& name) {
  std::string path = plat::JoinPath(RAY::Img_Path, name);
  if (name == Filexxx().caption || !plat::FileExists(path)) return false;
  std::optional<plat::FileIdentity> there = plat::IdentityOf(path);
  return there && !(loadedIdentity && there->SameFile(*loadedIdentity));
}

// Where the selection is replaced by text: the caret stands before it. The
// change is one step that Ctrl-Z undoes.
void PutAtSelection(const std::string& inserted) {
  plat::Control& text1 = Text1();
  size_t s = text1.SelStart();
  text1.Lines().ReplaceSelection(inserted, true);
  text1.SetSelStart(s);
  FocusBackInText();
}

// The text, and after it the rest of a file loaded in part, as it is on
// disk: a save never loses what the editor did not hold.
std::string SaveText(const std::string& path, const std::string& bytes) {
  const std::string elsewhere = "RENAME to save it under another name.";
  if (!restFrom || !loadedIdentity) return plat::ReplaceFile(path, bytes, elsewhere);
  return plat::ReplaceFile(path, bytes, elsewhere,
                           plat::KeptTail{loadedPath, static_cast<off_t>(*restFrom), *loadedIdentity});
}

// The file loaded in part has changed on disk since: its rest is no longer
// the rest of this text.
bool RestChangedOnDisk() {
  if (!restFrom || !loadedIdentity) return false;
  std::optional<plat::FileIdentity> now = plat::IdentityOf(loadedPath);
  return !now || *now != *loadedIdentity;
}

// Told once a visit, when undo first loses its oldest change.
void TellUndoBudget() {
  plat::MsgBox("Undo keeps the last " + std::to_string(plat::EditHistory::kBudget >> 20) +
                   " MiB of changes: from now on the oldest\r\nare dropped, and Ctrl+Z cannot undo them.",
               plat::kOkOnly, "ADVICE");
}

}  // namespace

void Filexxx_Load() {
  plat::Form& f = Filexxx();
  Text1().Lines().historyCut = TellUndoBudget;
  Text1().SetText("");
  Text1().Lines().ColourAsScene(plat::IsSceneFileName(RAY::Edit_File));
  f.caption = RAY::Edit_File;
  loadedPath = plat::JoinPath(RAY::Img_Path, RAY::Edit_File);
  loadedInPart = false;
  restFrom.reset();
  // The reader's one byte more tells whether the file ends there, so the
  // last line of cut bytes is never taken for the file's last line.
  plat::ReadResult read = plat::ReadFile(loadedPath, kLoadLimit);
  loadedIdentity = read.identity;
  savedText.clear();
  if (!read.bytes) {
    // A missing file is a new one; any other failure leaves the file alone.
    if (read.missing) return;
    loadedInPart = true;
    return Warn("Cannot read " + loadedPath + ":\r\n" + read.reason);
  }
  LoadedText loaded = LoadSceneText(*read.bytes, read.whole);
  loadedInPart = loaded.cut != LoadedText::Cut::None;
  if (loadedInPart) restFrom = loaded.fileBytes;
  std::string notice = loadedInPart ? CutNotice(RAY::Edit_File, loaded) : std::string();
  Text1().SetText(std::move(loaded.text));
  savedText = Text1().Text();
  if (loadedInPart) plat::MsgBox(notice, plat::kOkOnly, "ADVICE");
}

void EditSceneAtLine(const std::string& name, long line) {
  RAY::Edit_File = name;
  Filexxx().Show();
  GoToLine(line);
}

void GoToLine(long line) {
  plat::Control& text1 = Text1();
  text1.SetSelStart(LineStartOffset(std::as_const(text1).Lines(), line));
  FocusBackInText();
}

// CUT
void Command1_Click() {
  plat::TheClipboard().SetText(Text1().SelText());
  PutAtSelection("");
}

// COPY
void Command2_Click() {
  plat::TheClipboard().SetText(Text1().SelText());
  FocusBackInText();
}

// PASTE: the clipboard may hold what was copied from a file with other line
// ends; the text keeps its own, as a terminal paste does.
void Command3_Click() {
  plat::Control& text1 = Text1();
  std::string clip = text1.Lines().WithOwnLineEnds(plat::TheClipboard().Text());
  if (!text1.Lines().Fits(clip.size())) {
    Warn(plat::PasteRefusal(plat::kMultiLineTextLimit));
    return FocusBackInText();
  }
  PutAtSelection(clip);
}

// Return to Control
void Command4_Click() {
  if (Text1().Text() != savedText &&
      !Confirmed("The text of " + Filexxx().caption +
                 " has changed and is not saved.\r\nReturn without saving?"))
    return;
  if (!RAY::editorFromFailureBox) RAY::Work_Files[0] = Filexxx().caption;
  Filexxx().Unload();
  panel::Ray1().Show();
  RAY::editorFromFailureBox = false;
}

// CANCEL
void Command5_Click() {
  plat::Control& text1 = Text1();
  text1.SetSelStart(0);
  text1.SetSelLength(text1.Lines().Size());
  text1.Lines().ReplaceSelection("", true);
  // Back in the text, Ctrl-Z undoes the CANCEL rather than suspending.
  FocusBackInText();
}

// RENAME
void Command6_Click() {
  std::string answer = plat::InputBox("New Name: ", "File Name");
  FocusBackInText();
  if (answer.empty()) return;
  std::string name = plat::Trim(plat::UpperCase(answer));
  if (name.empty()) return Warn("A name of blanks only is no file name:\r\nthe name stays " +
                                Filexxx().caption + ".");
  if (name.find('/') != std::string::npos)
    return Warn(name + " names a directory:\r\ngive a file name without \"/\".");
  if (ReplacesAnotherFile(name)) {
    // The name of a link that SAVE FILE would refuse is refused now, and
    // the question names where a followed link leads.
    const std::string path = plat::JoinPath(RAY::Img_Path, name);
    RAY::WriteQuestion ask = RAY::QuestionBeforeWriting(path);
    if (!ask.refused.empty())
      return Warn(CannotWrite(path, ask.refused) + "\r\nThe name stays " + Filexxx().caption + ".");
    if (!Confirmed(ask.Text(name + " exists already: SAVE FILE would replace it.\r\nTake this name?"))) return;
  }
  Filexxx().caption = name;
  Text1().Lines().ColourAsScene(plat::IsSceneFileName(name));
}

// SAVE FILE
void Command7_Click() {
  FocusBackInText();
  std::string path = CaptionPath();
  // A link the writer will not follow is refused before any question.
  RAY::WriteQuestion ask = RAY::QuestionBeforeWriting(path);
  if (!ask.refused.empty()) return Warn(CannotWrite(path, ask.refused));
  bool isLoadedFile = false;
  if (!MayWriteOver(path, ask, isLoadedFile)) return;
  // A rest that changed is never mixed with the text; the text alone may
  // still go under another name, so that the edits are not lost.
  const bool restChanged = RestChangedOnDisk();
  // Before a kept rest an empty text is nothing: a line end there would be
  // a line the file never had.
  const plat::MultiLineText& lines = std::as_const(Text1()).Lines();
  std::string bytes = restFrom && !restChanged && lines.Size() == 0 ? std::string() : SceneFileBytes(lines);
  if (restChanged && isLoadedFile)
    return Warn(CannotWrite(path, loadedPath + " changed on disk since it was loaded: its unread rest cannot be kept.") +
                "\r\nRENAME to save the editor's text alone under another name.");
  if (restChanged && !Confirmed(ask.Text(loadedPath + " changed on disk since it was loaded: its rest cannot be kept.\r\n"
                                         "Write the editor's text alone to " + Filexxx().caption + "?")))
    return;
  std::string reason = restChanged ? plat::ReplaceFile(path, bytes) : SaveText(path, bytes);
  if (!reason.empty()) return Warn(CannotWrite(path, reason));
  savedText = Text1().Text();
  if (isLoadedFile) {
    // The file now holds the text, and its rest after it: no more questions
    // about it.
    loadedIdentity = plat::IdentityOf(path);
    loadedInPart = false;
    if (restFrom) restFrom = bytes.size();
  }
}

void FocusBackInText() { Filexxx().SetFocus(Text1()); }

// Asked at every frame: read through the const hold, which marks nothing.
std::string Filexxx_Position() {
  const plat::MultiLineText& t = std::as_const(Text1()).Lines();
  return "Line " + std::to_string(t.LineOf(t.Caret()) + 1) + ", Col " + std::to_string(t.CellOf(t.Caret()) + 1);
}

void Filexxx_Undo() {
  if (!Text1().Lines().Undo()) plat::Beep();
  FocusBackInText();
}

void Filexxx_Redo() {
  if (!Text1().Lines().Redo()) plat::Beep();
  FocusBackInText();
}

// The caret keeps its side: after a bracket it lands after the mate, before
// one before it, so a second Ctrl+] comes back.
void Filexxx_MatchBracket() {
  plat::MultiLineText& t = Text1().Lines();
  std::optional<plat::BracketPair> pair = plat::BracketBesideCaret(t);
  if (!pair || !pair->mate) plat::Beep();
  else t.MoveCaret(pair->at < t.Caret() ? *pair->mate + 1 : *pair->mate, false);
  FocusBackInText();
}

}  // namespace workfiles
