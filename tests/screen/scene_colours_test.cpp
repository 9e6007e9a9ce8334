/*
 * Opens scenes in the editor, changes them by keys as a user would and checks the colours of the
 * drawn cells. What a line should look like is written as a second string of the same length, one
 * kind letter per character. ExpectLines draws the editor once and hands each pair to ExpectKinds,
 * which cuts it into runs and gets each run's colour from ForeOf. In the last two tests the steps
 * build on each other: each starts from the text and caret that the step before it left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/editor_fixture.h"
#include "support/grid_cells.h"

namespace {

using look::Depth;
using look::Grid;
using look::Key;
using testing_support::CellRun;
using testing_support::EditorTest;
using testing_support::ExpectCells;

// Text1's text starts at screen row 8, column 2, on the editor's brown.
constexpr int kTextRow = 8, kTextCol = 2, kBrown = 6;

// A row's kinds as letters, one per cell: '.' the text's own black, 'c' a
// comment, 's' a string, 'd' a directive, 'k' a keyword, 'n' a number.
int ForeOf(char kind) {
  switch (kind) {
    case 'c': return look::SceneColour(plat::SceneKind::Comment);
    case 's': return look::SceneColour(plat::SceneKind::String);
    case 'd': return look::SceneColour(plat::SceneKind::Directive);
    case 'k': return look::SceneColour(plat::SceneKind::Keyword);
    case 'n': return look::SceneColour(plat::SceneKind::Number);
    // A letter not listed above counts as plain text too, so a new kind needs its own case here
    // before a test can expect it.
    default: return 0;
  }
}

// Checks a row cell by cell, each run of one kind as one run of cells.
void ExpectKinds(const Grid& g, int row, const std::string& text, const std::string& kinds) {
  // The loop below uses positions in text to index kinds, so unequal lengths must stop it. The
  // assertion leaves only this function; ExpectLines still goes on to its next line.
  ASSERT_EQ(text.size(), kinds.size()) << "the case itself: " << text;
  // The inner loop sets `to` before the outer step reads it. "kkkk.ssss" gives the runs 0 to 4, 4
  // to 5 and 5 to 9; an empty line gives none and checks nothing.
  for (size_t from = 0, to; from < text.size(); from = to) {
    for (to = from + 1; to < text.size() && kinds[to] == kinds[from];) ++to;
    std::string run = text.substr(from, to - from);
    ExpectCells(g, {row, kTextCol + static_cast<int>(from), run.c_str(), ForeOf(kinds[from]), kBrown});
  }
}

class SceneColours : public EditorTest {
 protected:
  void ExpectLines(const std::vector<std::pair<std::string, std::string>>& lines, const char* what) {
    // Drawn here, after the caller's edits, so callers need no draw of their own. Rows beyond the
    // given lines are not looked at.
    Grid g = ui.Draw();
    for (size_t k = 0; k < lines.size(); ++k) {
      SCOPED_TRACE(std::string(what) + ", line " + std::to_string(k + 1));
      ExpectKinds(g, kTextRow + static_cast<int>(k), lines[k].first, lines[k].second);
    }
  }
  void Type(const std::string& keys) {
    for (char c : keys) ui.Send(look::Input::Typed(std::string(1, c)));
  }
};

TEST_F(SceneColours, EachKindOfTheLanguageHasItsColour) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> lines;
  };
  // Lengths count characters after the C++ escapes: the line with escaped quotes has 15, which are
  // 13 of string, a blank and the w.
  const Case cases[] = {
      {"a directive, a name, a keyword and numbers",
       {{"#declare Ball = sphere { 0, 1.5 }", "dddddddd........kkkkkk...n..nnn.."}}},
      {"a line comment takes what looks like code",
       {{"box // a \"string\" 1 /* x", "kkk.cccccccccccccccccccc"}}},
      {"block comments nest as povray nests them",
       {{"a /* b /* c */ d */ e", "..ccccccccccccccccc.."}}},
      {"a block comment goes on over lines",
       {{"/* open", "ccccccc"}, {"still */ box", "cccccccc.kkk"}}},
      {"a string keeps its escaped quotes and backslashes",
       {{"\"a \\\"q\\\" b\\\\\" w", "sssssssssssss.."}}},
      {"a string left open goes on over lines to its closing quote, as in povray",
       {{"text \"abc", "kkkk.ssss"}, {"box\" box", "ssss.kkk"}}},
      {"a quote in a comment opens no string", {{"/* \" */ box", "ccccccc.kkk"}, {"box", "kkk"}}},
      {"a directive with blanks after its hash, and one povray does not know",
       {{"#  include \"c.inc\" #foo", "dddddddddd.sssssss....."}}},
      {"numbers with points and exponents; digits in a name are the name's",
       {{"1e-3 .5 2. x2 3E+2", "nnnn.nn.nn....nnnn"}}},
      {"only whole words are keywords, in their own case",
       {{"pigmentary Sphere pigment", "..................kkkkkkk"}}},
  };
  // The scene's name turns colouring on once for all cases. Each case then replaces the whole
  // text, so a string or comment left open by one must not reach the next.
  OpenEditor("SCENE.POV", std::string());
  for (const Case& c : cases) {
    std::string text;
    for (const auto& line : c.lines) text += line.first + "\r\n";
    Text1().SetText(text);
    ExpectLines(c.lines, c.what);
  }
}

TEST_F(SceneColours, FilesThatAreNoScenesArePlainAndEveryCaseOfTheEndingsIsAScene) {
  const std::string scene = "// note\r\n";
  struct Case { const char* name; bool coloured; };
  // Only the last ending counts, and it must match whole: "f.pov.bak" and "g.povx" stay plain, and
  // so does "POV", which has no dot.
  const Case cases[] = {{"A.POV", true}, {"b.inc", true}, {"C.Ini", true}, {"d.mcr", true},
                        {"E.TXT", false}, {"POV", false}, {"f.pov.bak", false}, {"g.povx", false}};
  for (const Case& c : cases) {
    workfiles::Filexxx().Unload();
    OpenEditor(c.name, scene);
    ExpectLines({{"// note", c.coloured ? "ccccccc" : "......."}}, c.name);
  }
  // The editor still holds g.povx from the last case, drawn plain. Its text is not set again, so
  // the new name alone must bring the colours, and the second rename must take them away.
  ui.AnswerInput("notes.pov");
  ClickButton("Command6");  // RENAME
  ExpectLines({{"// note", "ccccccc"}}, "renamed to a scene's name");
  ui.AnswerInput("notes.txt");
  ClickButton("Command6");
  ExpectLines({{"// note", "......."}}, "renamed to a name that is no scene's");
}

TEST_F(SceneColours, EveryKindStandsApartFromTheOthersAndTheTextInEachDepthAndNoneShowsNoColour) {
  OpenEditor("SCENE.POV", "#if \"s\" 1 box a // c\r\n");
  Send(Key::Tab);  // the caret out of the text: no bracket or caret on it
  Grid g = ui.Draw();
  const int cols[] = {0, 4, 8, 10, 14, 16};  // directive, string, number, keyword, text, comment
  // `seen` starts empty for each depth, since looks need to differ only within one depth. Each
  // cell is compared with those before it, which covers all 15 pairs of the six.
  for (Depth depth : {Depth::Eight, Depth::Sixteen, Depth::Palette256, Depth::Direct}) {
    std::vector<look::ShownLook> seen;
    for (int col : cols) {
      look::ShownLook shown = look::InDepth(g.At(kTextRow, kTextCol + col), depth);
      EXPECT_EQ(shown.back, kBrown) << "column " << col;
      EXPECT_NE(shown.fore, shown.back) << "column " << col;
      for (const look::ShownLook& other : seen) EXPECT_FALSE(other == shown) << "column " << col;
      seen.push_back(shown);
    }
  }
  // Depth::None is kept out of the loop above because here all the looks are meant to be equal,
  // and fore equals back.
  for (int col : cols)
    EXPECT_EQ(look::InDepth(g.At(kTextRow, kTextCol + col), Depth::None),
              (look::ShownLook{look::kTerminalColour, look::kTerminalColour}))
        << "column " << col;
}

TEST_F(SceneColours, TheSelectionCoversTheColoursAndTheBracketMarksAsBefore) {
  OpenEditor("SCENE.POV", "box { 1 } // c\r\n");
  // The line is 14 characters long, so all of it is selected. It is expected as a single run of 15
  // on 1, with no break where a kind changes.
  Select(0, 14);  // the caret at the end, beside no bracket
  Grid g = ui.Draw();
  ExpectCells(g, {kTextRow, kTextCol, "box { 1 } // c", 15, 1});
  for (int col = 0; col < 14; ++col)
    EXPECT_EQ(g.At(kTextRow, kTextCol + col).standout, look::Cell::Reversed) << "cell " << col;
  Select(0, 5);  // the caret after the brace: its mark gives way to the selection
  g = ui.Draw();
  ExpectCells(g, {kTextRow, kTextCol, "box {", 15, 1});
  // The mate at column 8 lies outside the selection of columns 0 to 4, so it keeps its mark.
  ExpectCells(g, {kTextRow, kTextCol + 8, "}", 0, 3});
  EXPECT_EQ(g.cursor.col, kTextCol + 5) << "the caret where it was";
}

TEST_F(SceneColours, ColoursFollowEditsThatOpenAndCloseACommentOrAString) {
  OpenEditor("SCENE.POV", "box { 1 }\r\nbox { 2 }\r\nbox { 3 }\r\n");
  ExpectLines({{"box { 1 }", "kkk...n.."}, {"box { 2 }", "kkk...n.."}}, "as loaded");
  Type("/*");
  ExpectLines({{"/*box { 1 }", "ccccccccccc"}, {"box { 2 }", "ccccccccc"}, {"box { 3 }", "ccccccccc"}},
              "a comment opened at the top takes everything below");
  Send(Key::Down);
  Send(Key::End);
  Type("*/");
  ExpectLines({{"/*box { 1 }", "ccccccccccc"}, {"box { 2 }*/", "ccccccccccc"}, {"box { 3 }", "kkk...n.."}},
              "closed two lines down");
  Send(Key::Backspace);
  ExpectLines({{"/*box { 1 }", "ccccccccccc"}, {"box { 2 }*", "cccccccccc"}, {"box { 3 }", "ccccccccc"}},
              "opened again by a backspace");
  ui.Send(look::Input::Press(Key::Home, false, true));
  Send(Key::Delete);
  Send(Key::Delete);
  ExpectLines({{"box { 1 }", "kkk...n.."}, {"box { 2 }*", "kkk...n..."}, {"box { 3 }", "kkk...n.."}},
              "the comment's start deleted");
  // Puts the caret between the b and the o of the second line. The quote splits the keyword, so
  // the b left before it turns plain.
  Send(Key::Down);
  Send(Key::Home);
  Send(Key::Right);
  Type("\"");
  ExpectLines({{"box { 1 }", "kkk...n.."}, {"b\"ox { 2 }*", ".ssssssssss"}, {"box { 3 }", "sssssssss"}},
              "a string opened runs on to the text's end");
  // From behind the "*", two steps left pass it and the brace, so the closing quote lands just
  // before the "}".
  Send(Key::End);
  Send(Key::Left);
  Send(Key::Left);
  Type("\"");
  Send(Key::End);  // away from the brace, whose mate is now in the string
  ExpectLines({{"box { 1 }", "kkk...n.."}, {"b\"ox { 2 \"}*", ".sssssssss.."}, {"box { 3 }", "kkk...n.."}},
              "closed before the brace");
}

TEST_F(SceneColours, AKeyAtTheTopScansOnlyTheLinesShownAndAnEditThatChangesNothingBelowKeepsTheirStates) {
  std::string scene;
  for (int k = 0; k < 2500; ++k) scene += "sphere { <0, 1, 2>, 1 }\r\n";
  OpenEditor("SCENE.POV", std::string());
  Text1().SetText(scene);
  ui.Draw();
  EXPECT_LE(Text1().Lines().ScannedLineStarts(), 20) << "only the lines drawn";
  ui.Send(look::Input::Press(Key::End, false, true));
  ExpectKinds(ui.Draw(), 20, "sphere { <0, 1, 2>, 1 }", "kkkkkk....n..n..n...n..");
  // 2500 lines with an ending each, and the empty line after the last one. Colouring the end needs
  // the state carried down from the top through every line.
  EXPECT_EQ(Text1().Lines().ScannedLineStarts(), 2501);
  ui.Send(look::Input::Press(Key::Home, false, true));
  // Makes the first word "xsphere", which recolours that line but leaves nothing open at its end.
  Type("x");
  ui.Draw();
  EXPECT_EQ(Text1().Lines().ScannedLineStarts(), 2501)
      << "the state after the edited line is as it was, so every kept state stands";
  // Now the state after the first line does change, so the states kept for the lines below no
  // longer hold. They are found again only as far as the draw needs them.
  Type("/*");
  ui.Draw();
  EXPECT_LE(Text1().Lines().ScannedLineStarts(), 20) << "a comment opened colours what is shown, no more";
  ui.Send(look::Input::Press(Key::End, false, true));
  ExpectKinds(ui.Draw(), 20, "sphere { <0, 1, 2>, 1 }", "ccccccccccccccccccccccc");
}

}  // namespace
