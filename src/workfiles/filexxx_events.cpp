#include <cerrno>
#include <cstring>

#include "panel/ray1.h"
#include "panel/ray_module.h"
#include "platform/files.h"
#include "platform/frontend.h"
#include "platform/text.h"
#include "workfiles/filexxx.h"
#include "workfiles/scene_text.h"

namespace workfiles {

namespace {

// The file that the text came from, and whether part of it is missing from
// the text: SAVE FILE then asks before it writes the text over that file.
std::string loadedPath;
bool loadedInPart = false;

plat::Control& Text1() { return Filexxx()["Text1"]; }
std::string CaptionPath() { return plat::JoinPath(RAY::Img_Path, Filexxx().caption); }

void Warn(const std::string& text) { RAY::Show_Msg(text, plat::kOkOnly, "WARNING"); }

void AdviseCut(const std::string& name, LoadedText::Cut cut) {
  std::string why = cut == LoadedText::Cut::CtrlZ
                        ? "The text of " + name + " ends at a Ctrl-Z byte;\r\n"
                          "what follows it was not loaded."
                        : name + " is longer than the editor holds;\r\n"
                          "only its first " + std::to_string(kLoadLimit) +
                          " characters were loaded.";
  plat::MsgBox(why + "\r\nSAVE FILE will ask before it writes over the file.", plat::kOkOnly,
               "ADVICE");
}

// Where the selection is replaced by text: the caret stands before it.
void PutAtSelection(const std::string& inserted) {
  plat::Control& text1 = Text1();
  std::string t = text1.Text();
  size_t s = text1.SelStart(), l = text1.SelLength();
  text1.SetText(t.substr(0, s) + inserted + t.substr(s + l));
  text1.SetSelStart(s);
  Filexxx().SetFocus(text1);
}

}  // namespace

void Filexxx_Load() {
  plat::Form& f = Filexxx();
  Text1().SetText("");
  f.caption = RAY::Edit_File;
  loadedPath = plat::JoinPath(RAY::Img_Path, RAY::Edit_File);
  loadedInPart = false;
  plat::ReadResult read = plat::ReadWhole(loadedPath);
  if (!read.bytes) {
    // A missing file is a new one; any other failure leaves the file alone.
    if (read.error == ENOENT) return;
    loadedInPart = true;
    return Warn("Cannot read " + loadedPath + ":\r\n" + std::strerror(read.error));
  }
  LoadedText loaded = LoadSceneText(*read.bytes);
  Text1().SetText(std::move(loaded.text));
  if (loaded.cut != LoadedText::Cut::None) {
    loadedInPart = true;
    AdviseCut(RAY::Edit_File, loaded.cut);
  }
}

void Command1_Click() {
  plat::TheClipboard().SetText(Text1().SelText());
  PutAtSelection("");
}

void Command2_Click() {
  plat::TheClipboard().SetText(Text1().SelText());
  Filexxx().SetFocus(Text1());
}

void Command3_Click() {
  const std::string& clip = plat::TheClipboard().Text();
  plat::Control& text1 = Text1();
  if (text1.Text().size() - text1.SelLength() + clip.size() > plat::MultiLineText::kLimit) {
    Warn("The text would be longer than " + std::to_string(plat::MultiLineText::kLimit) +
         " bytes:\r\nnothing was pasted.");
    return Filexxx().SetFocus(text1);
  }
  PutAtSelection(clip);
}

void Command4_Click() {
  RAY::Work_Files[0] = Filexxx().caption;
  Filexxx().Unload();
  panel::Ray1().Show();
}

void Command5_Click() { Text1().SetText(""); }

void Command6_Click() {
  std::string answer = plat::InputBox("New Name: ", "File Name");
  if (answer.empty()) return;
  std::string name = plat::Trim(plat::UpperCase(answer));
  if (name.empty()) return Warn("A name of blanks only is no file name:\r\nthe name stays " +
                                Filexxx().caption + ".");
  if (name.find('/') != std::string::npos)
    return Warn(name + " names a directory:\r\ngive a file name without \"/\".");
  Filexxx().caption = name;
}

void Command7_Click() {
  std::string path = CaptionPath();
  if (loadedInPart && path == loadedPath &&
      RAY::Show_Msg(Filexxx().caption + " was not loaded whole.\r\n"
                    "Write the editor's text over the whole file?",
                    plat::kOkCancelDefaultCancel, "WARNING") != plat::kResultOk)
    return;
  std::string reason = plat::ReplaceFile(path, Text1().Text() + "\r\n");
  if (!reason.empty()) return Warn("Cannot write " + path + ":\r\n" + reason);
  if (path == loadedPath) loadedInPart = false;
}

}  // namespace workfiles
