#include <gtest/gtest.h>

#include <string>

#include "lastrun/lastrun.h"
#include "libpaths/dirpath.h"
#include "platform/forms/frontend.h"
#include "platform/screen/colour_depth.h"
#include "platform/screen/message_box.h"
#include "support/grid_cells.h"
#include "support/work_files_fixture.h"
#include "workfiles/filexxx.h"

namespace {

using look::Depth;
using look::ShownLook;
using testing_support::ExpectShown;

// How a run looks in each colour depth.
struct Looks {
  ShownLook sixteen, eight, none;
};

constexpr int T = look::kTerminalColour;
constexpr ShownLook kPlain{T, T};
constexpr ShownLook kReversed{T, T, false, true};
constexpr ShownLook kUnderlined{T, T, false, false, true};
constexpr ShownLook Bold(int fore, int back) { return {fore, back, true}; }

// A focused caption: white on black with colours, reversed without.
constexpr Looks kFocusedCaption{{15, 0}, Bold(7, 0), kReversed};
// What marks a focused frame, list row, combo arrow and scroll bar arrow.
constexpr Looks kFocusBlue{{15, 1}, Bold(7, 1), kReversed};
// A focused scroll bar's thumb.
constexpr Looks kBlueThumb{{1, 7}, {1, 7}, kReversed};

// A run of cells of one control, unfocused (the focus on `elsewhere`) and
// focused, in each depth.
struct FocusCase {
  const char* control;
  const char* elsewhere;
  int row, col;
  const char* text;
  Looks unfocused, focused;
};

class FocusScreen : public testing_support::WorkFilesTest {
 protected:
  void ExpectFocus(plat::Form& form, const FocusCase& c) {
    SCOPED_TRACE(c.control);
    for (bool focused : {false, true}) {
      SCOPED_TRACE(focused ? "focused" : "unfocused");
      form.SetFocus(form[focused ? c.control : c.elsewhere]);
      look::Grid g = ui.Draw();
      const Looks& looks = focused ? c.focused : c.unfocused;
      ExpectShown(g, Depth::Sixteen, {c.row, c.col, c.text, looks.sixteen});
      ExpectShown(g, Depth::Eight, {c.row, c.col, c.text, looks.eight});
      ExpectShown(g, Depth::None, {c.row, c.col, c.text, looks.none});
    }
  }
  plat::Form& Editor() {
    Browse();
    RAY::Edit_File = "s000.pov";
    workfiles::Filexxx().Show();
    return workfiles::Filexxx();
  }
  void SetUp() override { ImageDirectory({"s000.pov", "s001.pov"}); }
};

// The caption row of a focused button stands out from a face of any colour;
// with 8 colours a dark caption on blue or red turns light to be read.
TEST_F(FocusScreen, ButtonsOfEveryFace) {
  plat::Form& editor = Editor();
  const FocusCase onEditor[] = {
      {"Command1", "Text1", 5, 28, "CUT", {{0, 7}, {0, 7}, kPlain}, kFocusedCaption},
      {"Command5", "Text1", 5, 49, "CANCEL", {{0, 7}, {0, 7}, kPlain}, kFocusedCaption},
      {"Command7", "Text1", 5, 2, "SAVE FILE", {{0, 3}, {0, 3}, kPlain}, kFocusedCaption},
      {"Command4", "Text1", 5, 59, "Return to Control", {{0, 12}, {7, 4}, kPlain}, kFocusedCaption},
  };
  for (const FocusCase& c : onEditor) ExpectFocus(editor, c);
  editor.Unload();

  plat::Form& panel = StartPanel();
  const FocusCase onPanel[] = {
      {"B_Path_Cmd", "Incl_Txt", 10, 10, " Browse  ", {{0, 9}, {7, 1}, kPlain}, kFocusedCaption},
      {"B_Fil_Cmd", "Incl_Txt", 15, 22, "Br", {{0, 9}, {7, 1}, kPlain}, kFocusedCaption},
      {"Ex_Cmd", "Incl_Txt", 22, 34, "   Exit   ", {{0, 2}, {0, 2}, kPlain}, kFocusedCaption},
      {"Help_Cmd", "Incl_Txt", 22, 59, " Help ", {{0, 6}, {0, 6}, kPlain}, kFocusedCaption},
  };
  for (const FocusCase& c : onPanel) ExpectFocus(panel, c);

  plat::Form& files = Browse();
  const FocusCase onFiles[] = {
      {"Add_Cmd", "File1", 7, 34, "   Add    ", {{0, 4}, {7, 4}, kPlain}, kFocusedCaption},
      {"Can_Fil_Sel_Cmd", "File1", 19, 59, "  Cancel  ", {{0, 7}, {0, 7}, kPlain}, kFocusedCaption},
  };
  for (const FocusCase& c : onFiles) ExpectFocus(files, c);
}

// Check boxes and option buttons show the focus in their caption; framed
// text boxes in their frame, which keeps its characters; a drop-down combo, whose field keeps the
// table's colours, in its arrow; a scroll bar in its arrows and thumb.
TEST_F(FocusScreen, TogglesTextBoxesCombosAndScrollBars) {
  plat::Form& panel = StartPanel();
  const FocusCase cases[] = {
      {"Dis_Tr_Chk", "Incl_Txt", 4, 57, "Display Trace", {{0, 7}, {0, 7}, kPlain}, kFocusedCaption},
      {"Incl_Txt", "Img_Txt", 3, 7, "┌────────────────┐", {{0, 7}, {0, 7}, kPlain}, kFocusBlue},
      {"Incl_Txt", "Img_Txt", 5, 7, "└────────────────┘", {{0, 7}, {0, 7}, kPlain}, kFocusBlue},
      {"Dis_Cmb", "Incl_Txt", 4, 47, "▼", {{15, 0}, Bold(7, 0), kPlain}, kFocusBlue},
      {"Dis_Cmb", "Incl_Txt", 4, 29, "Click Arrow", {{0, 15}, {0, 3}, kPlain}, {{0, 15}, {0, 3}, kPlain}},
      {"Qual_Scroll", "Incl_Txt", 11, 60, "◄", {{7, 0}, {7, 0}, kPlain}, kFocusBlue},
      {"Qual_Scroll", "Incl_Txt", 11, 61, "█", {{0, 7}, {0, 7}, kPlain}, kBlueThumb},
      {"Qual_Scroll", "Incl_Txt", 11, 71, "►", {{7, 0}, {7, 0}, kPlain}, kFocusBlue},
  };
  for (const FocusCase& c : cases) ExpectFocus(panel, c);
  Ray1("B_Path_Cmd").Click();
  ExpectFocus(libpaths::Dirpath(), {"InDir_Opt", "Dir1", 8, 35, "Include", {{0, 7}, {0, 7}, kPlain},
                                    kFocusedCaption});
}

// A list's frame shows the focus; its marked row stays marked without it,
// in dark grey, and underlined where there are no colours.
TEST_F(FocusScreen, ListsAndTheirMarkedRows) {
  plat::Form& files = Browse();
  Add("s001.pov");
  Filepath("File1").Items().Mark(0);
  Filepath("File_Cmb").Items().Mark(0);
  const Looks unfocusedMark{{15, 8}, Bold(7, 0), kUnderlined};
  const FocusCase cases[] = {
      {"File1", "Add_Cmd", 5, 10, "┌──────────────────┐", {{0, 7}, {0, 7}, kPlain}, kFocusBlue},
      {"File1", "Add_Cmd", 6, 11, "s000.pov", unfocusedMark, kFocusBlue},
      {"File_Cmb", "Add_Cmd", 7, 48, "s001.pov", unfocusedMark, kFocusBlue},
  };
  for (const FocusCase& c : cases) ExpectFocus(files, c);
  files.Unload();
  StartPanel();
  Ray1("B_Path_Cmd").Click();
  ExpectFocus(libpaths::Dirpath(), {"Dir1", "InDir_Opt", 6, 4, "┌────────────────────┐",
                                    {{0, 7}, {0, 7}, kPlain}, kFocusBlue});
}

std::string TopFrame(int inside) {
  std::string line = "┌";
  for (int k = 0; k < inside; ++k) line += "─";
  return line + "┐";
}

// A multi-line text shows the focus in its frame: white on blue on the
// editor's brown, blue on white round the Last run view's blue.
TEST_F(FocusScreen, MultiLineTextsShowTheFocusInTheirFrame) {
  plat::Form& editor = Editor();
  const std::string editorTop = TopFrame(75);
  const FocusCase onEditor[] = {
      {"Text1", "Command1", 7, 1, editorTop.c_str(), {{0, 6}, {0, 6}, kPlain}, kFocusBlue},
      {"Text1", "Command1", 8, 1, "│", {{0, 6}, {0, 6}, kPlain}, kFocusBlue},
  };
  for (const FocusCase& c : onEditor) ExpectFocus(editor, c);
  editor.Unload();
  lastrun::Lastrun().Show();
  const std::string logTop = TopFrame(76);
  ExpectFocus(lastrun::Lastrun(), {"Text1", "Command1", 5, 1, logTop.c_str(), {{15, 1}, Bold(7, 1), kPlain},
                                   {{1, 15}, {1, 3}, kReversed}});
}

// A box's buttons: the focused one white on blue, the other black on cyan.
TEST(FocusScreenBox, MessageBoxButtons) {
  look::MessageBoxView box("Replace it?", plat::kOkCancelDefaultCancel, "WARNING");
  look::Grid g(80, 25);
  box.Draw(g, plat::Desktop::Initial());
  look::Rect f = box.Frame(80, 25);
  int row = f.row + f.height - 2;
  int at = static_cast<int>(g.RowText(row).find("[ OK ]"));
  ASSERT_GE(at, 0) << g.RowText(row);
  int ok = static_cast<int>(look::CellsOf(g.RowText(row).substr(0, static_cast<size_t>(at))));
  struct DepthLooks {
    Depth depth;
    ShownLook ok, cancel;
  } const depths[] = {
      {Depth::Sixteen, {0, 3}, {15, 1}},
      {Depth::Eight, {0, 3}, Bold(7, 1)},
      {Depth::None, kPlain, kReversed},
  };
  for (const DepthLooks& d : depths) {
    ExpectShown(g, d.depth, {row, ok, "[ OK ]", d.ok});
    ExpectShown(g, d.depth, {row, ok + 8, "[ Cancel ]", d.cancel});
  }
}

}  // namespace
