// A frame made by drawing again only what changed is the frame a whole
// redraw makes, after every kind of key and mouse act on every form and box.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "about/info.h"
#include "lastrun/lastrun.h"
#include "libpaths/dirpath.h"
#include "platform/forms/frontend.h"
#include "platform/screen/frames.h"
#include "platform/screen/geometry.h"
#include "platform/screen/message_box.h"
#include "support/panel_fixture.h"
#include "workfiles/filepath.h"
#include "workfiles/filexxx.h"

namespace {

using look::Input;
using look::Key;
using look::Mouse;

// Where a control of a form stands: its middle cell, or a cell counted from
// its top left corner.
struct Spot {
  // A pointer to the function that gives the form, not the form itself: the tables of acts are
  // built before a case opens its form, so the form is looked up only when the act runs.
  plat::Form& (*form)();
  const char* control;
  // Offsets may reach beyond the control's own rectangle. {"Res_Cmb", 3, 5}, for example, is
  // counted from the combo's corner whatever the combo's height, so a list open below it can be
  // reached.
  int row = -1, col = -1;  // -1: the middle
  // Worked out at each call, so a spot follows its control when a resize moves the form.
  look::Rect Rect() const { return look::ControlRect(form()[control]); }
  int Row() const { return Rect().row + (row < 0 ? Rect().height / 2 : row); }
  int Col() const { return Rect().col + (col < 0 ? Rect().width / 2 : col); }
};

// Paints frames step by step and compares each with one drawn whole. A case opens a form or box,
// then its acts run one after another, with a comparison after each. The members are public
// because the lambdas in the test bodies reach them through a PartialFrames reference, and a
// derived test class may not use protected members that way.
class PartialFrames : public testing_support::PanelTest {
 public:
  using PanelTest::StartPanel;
  using PanelTest::dir;
  using PanelTest::ui;

  // One act of a person, and what it is called when a frame differs.
  struct Act {
    std::string what;
    // The fixture is passed in when the act runs, so acts can be made by static functions and kept
    // in tables.
    std::function<void(PartialFrames&)> run;
  };
  struct Case {
    const char* what;
    std::function<void(PartialFrames&)> open;
    // Compared with the desktop's active form after opening. A message box is no form: for the box
    // cases the panel stays in front.
    plat::Form& (*front)();  // in front once opened
    std::vector<Act> acts;
  };

  // The names are found by the key's numeric value, so they must stand in the order of the Key
  // enumeration. A key added there needs its name at the same place here, or later keys are called
  // by wrong names in the failure messages.
  static std::string Name(Key key) {
    static const char* const names[] = {
        "a letter", "Tab", "Shift-Tab", "Enter", "Esc", "Backspace", "Delete", "Up", "Down", "Left",
        "Right", "Home", "End", "PgUp", "PgDn", "Alt-Down", "F1", "F2", "F3", "Ctrl-L", "Ctrl-Z",
        "Ctrl-Y", "Ctrl-F", "Ctrl-G", "Ctrl-A", "Ctrl-S", "Ctrl-R", "Ctrl-]", "Ctrl-C"};
    return names[static_cast<int>(key)];
  }
  // As with the keys, the order must be that of the Mouse enumeration.
  static std::string Name(Mouse m) {
    static const char* const names[] = {"a press", "a release", "a drag", "the wheel up", "the wheel down",
                                        "a double click"};
    return names[static_cast<int>(m)];
  }
  static Act Press(Key key, bool shift = false, bool ctrl = false) {
    // The lambda copies its values, since the act is kept in a table and runs long after this call
    // has returned.
    return {Name(key) + (shift ? " with Shift" : "") + (ctrl ? " with Ctrl" : ""),
            [=](PartialFrames& t) { t.Send(Input::Press(key, shift, ctrl)); }};
  }
  // Sends one input for each char, so the text must be of one-byte characters. The frames are
  // compared once, after the last letter: Type("abc") is three inputs and one comparison.
  static Act Type(std::string text) {
    return {"typing " + text, [=](PartialFrames& t) {
              for (char c : text) t.Send(Input::Typed(std::string(1, c)));
            }};
  }
  static Act Paste(std::string text) {
    return {"a paste", [=](PartialFrames& t) { t.Send(Input::Pasted(text)); }};
  }
  static Act MouseAt(Mouse m, Spot at) {
    // The spot is copied, but its cell is worked out only when the act runs, from where the
    // control stands by then.
    return {Name(m) + " on " + at.control,
            [=](PartialFrames& t) { t.Send(Input::At(m, at.Row(), at.Col())); }};
  }
  static Act Click(Spot at) {
    return {std::string("a click on ") + at.control, [=](PartialFrames& t) {
              t.Send(Input::At(Mouse::Press, at.Row(), at.Col()));
              t.Send(Input::At(Mouse::Release, at.Row(), at.Col()));
            }};
  }
  // The DoubleClick input takes the place of the second press, so a full first click comes before
  // it and a release after it.
  static Act DoubleClick(Spot at) {
    return {std::string("a double click on ") + at.control, [=](PartialFrames& t) {
              t.Send(Input::At(Mouse::Press, at.Row(), at.Col()));
              t.Send(Input::At(Mouse::Release, at.Row(), at.Col()));
              t.Send(Input::At(Mouse::DoubleClick, at.Row(), at.Col()));
              t.Send(Input::At(Mouse::Release, at.Row(), at.Col()));
            }};
  }
  // Pressed at one cell, dragged by some cells across, released there.
  static Act Drag(Spot from, int down, int across) {
    return {std::string("a drag on ") + from.control, [=](PartialFrames& t) {
              // The starting cell is fixed once, so that all steps count from the same place even
              // if the press changes the form. The first drag goes half way: from column 1 with 6
              // across, the pointer is dragged to column 4, then to 7, and released there.
              int row = from.Row(), col = from.Col();
              t.Send(Input::At(Mouse::Press, row, col));
              t.Send(Input::At(Mouse::Drag, row + down / 2, col + across / 2));
              t.Send(Input::At(Mouse::Drag, row + down, col + across));
              t.Send(Input::At(Mouse::Release, row + down, col + across));
            }};
  }
  // A key that raises a box: the box is answered.
  static Act Answered(Act act, int answer) {
    return {act.what + ", its box answered", [=](PartialFrames& t) {
              // The answer has to be waiting before the act runs, because the box is raised and
              // answered inside it. The frame compared afterwards is the one with that box gone.
              t.ui.Answer(answer);
              act.run(t);
            }};
  }
  // A key that asks for a line of text: it is typed into the input box.
  static Act Typing(Act act, std::string typed) {
    return {act.what + ", " + typed + " typed into its box", [=](PartialFrames& t) {
              // Like the answer to a box, the line is handed over before the key that asks for it.
              t.ui.AnswerInput(typed);
              act.run(t);
            }};
  }
  static Act Resize(int cols, int rows) {
    // Only the size changes and no input is sent, so the next paint has to notice the new size by
    // itself.
    return {"a resize to " + std::to_string(cols) + "x" + std::to_string(rows),
            [=](PartialFrames& t) { t.ui.size = {cols, rows}; }};
  }

  void Send(const Input& in) {
    // An open box takes all input, and the desktop gets none. Once the box gives a result it is
    // dropped, so the next comparison is of a frame without it and later inputs go to the desktop.
    if (box) {
      plat::ScreenSize size = ui.size;
      if (box->Handle(in, size.cols, size.rows)) box.reset();
      return;
    }
    ui.Send(in);
  }

  void ExpectSameFrame(const std::string& after) {
    // The partial frame is painted first, from what the act left to be drawn again. It is a
    // reference to the grid that frames keeps, while the whole frame is a grid of its own.
    const look::Grid& partial = frames.Paint(plat::TheDesktop(), box.get());
    look::Grid whole = ui.Draw();
    // The desktop's drawing does not hold this box, so it is drawn on top, as Paint does with the
    // pointer it is given.
    if (box) box->Draw(whole, plat::TheDesktop());
    // The sizes must agree before the loops run: their bounds come from the whole frame and would
    // lead outside a smaller partial one.
    ASSERT_EQ(partial.Rows(), whole.Rows()) << after;
    ASSERT_EQ(partial.Cols(), whole.Cols()) << after;
    for (int r = 0; r < whole.Rows(); ++r)
      for (int c = 0; c < whole.Cols(); ++c)
        if (!(partial.At(r, c) == whole.At(r, c)) || partial.Marks(r, c) != whole.Marks(r, c)) {
          // Stops at the first cell that differs, with both rows printed, instead of failing for
          // each cell of a frame that is wrong all over.
          ADD_FAILURE() << "after " << after << ": cell " << r << "," << c << " differs\n partial: "
                        << partial.RowText(r) << "\n whole:   " << whole.RowText(r);
          return;
        }
    EXPECT_EQ(partial.cursor.visible, whole.cursor.visible) << after;
    // The place of a hidden cursor does not matter, so it is compared only when the cursor is
    // shown.
    if (whole.cursor.visible) {
      EXPECT_EQ(partial.cursor.row, whole.cursor.row) << after;
      EXPECT_EQ(partial.cursor.col, whole.cursor.col) << after;
    }
  }

  void Run(const Case& c) {
    SCOPED_TRACE(c.what);
    c.open(*this);
    EXPECT_EQ(plat::TheDesktop().Active(), &c.front());
    // The Frames object is not replaced between cases, so from the second case on, this first
    // paint starts from the last frame of the case before.
    ExpectSameFrame(std::string(c.what) + ", opened");
    for (const Act& act : c.acts) {
      act.run(*this);
      ExpectSameFrame(act.what);
    }
  }

  void ImageDirectory() {
    // The result is not looked at: two cases of one test call this on the same directory, and the
    // second time mkdir finds it there and the files are just written again. Of the 20 files, 19
    // are scenes and c.inc is not.
    mkdir((dir.path() + "/img").c_str(), 0755);
    for (const char* n : {"a.pov", "b.pov", "c.inc", "d.pov", "e.pov", "f.pov", "g.pov", "h.pov",
                          "i.pov", "j.pov", "k.pov", "l.pov", "m.pov", "n.pov", "o.pov", "p.pov",
                          "q.pov", "r.pov", "s.pov", "t.pov"})
      dir.Write(std::string("img/") + n, "// scene\n");
    RAY::Img_Path = dir.path() + "/img";
  }
  std::string Scene() {
    std::string text;
    for (int k = 0; k < 60; ++k)
      text += "sphere { <" + std::to_string(k) + ", 0, 0>, 1 pigment { color rgb <1, 0, 0> } } // line " +
              std::to_string(k) + "\n";
    return text;
  }

  // Holds the last frame from one act to the next, which is what a partial paint builds on.
  look::Frames frames;
  // Null when no box is open. Paint is given this pointer as it is, null included.
  std::unique_ptr<look::MessageBoxView> box;
};

TEST_F(PartialFrames, EveryActOnEveryFormGivesTheFrameOfAWholeRedraw) {
  auto panel = [](PartialFrames& t) { t.StartPanel(); };
  // The directories are made before the form opens, so that its list has entries to move through.
  auto libraryPaths = [](PartialFrames& t) {
    mkdir((t.dir.path() + "/inc").c_str(), 0755);
    mkdir((t.dir.path() + "/more").c_str(), 0755);
    t.StartPanel();
    panel::Ray1()["B_Path_Cmd"].Click();
  };
  auto workFiles = [](PartialFrames& t) {
    t.ImageDirectory();
    t.StartPanel();
    panel::Ray1()["B_Fil_Cmd"].Click();
  };
  // The scene is written and named before the editor is shown, so that it opens on that text.
  auto editor = [](PartialFrames& t) {
    t.ImageDirectory();
    t.dir.Write("img/scene.pov", t.Scene());
    RAY::Edit_File = "scene.pov";
    t.StartPanel();
    workfiles::Filexxx().Show();
  };
  auto about = [](PartialFrames& t) {
    t.StartPanel();
    panel::Ray1()["About_Cmd"].Click();
  };
  auto lastRun = [](PartialFrames& t) {
    std::string log;
    // Eighty lines are more than a screen holds, so the paging and wheel acts have somewhere to
    // go.
    for (int k = 0; k < 80; ++k) log += "Rendered line " + std::to_string(k) + " of 80\r\n";
    t.dir.Write("ORVALENT.LOG", log);
    t.StartPanel();
    t.ui.Send(Input::Press(Key::F2));
  };
  auto messageBox = [](PartialFrames& t) {
    t.StartPanel();
    t.box = std::make_unique<look::MessageBoxView>("Replace this?\r\nIt cannot be undone.", plat::kYesNoCancel,
                                                   "Replace");
    // The box is placed over the active form, so the panel must have been started before this.
    t.box->CentreOn(plat::TheDesktop().Active());
  };
  auto inputBox = [](PartialFrames& t) {
    t.StartPanel();
    t.box = std::make_unique<look::MessageBoxView>(look::MessageBoxView::InputBox("Line number:", "Go to line"));
    t.box->CentreOn(plat::TheDesktop().Active());
  };
  // A cell of a message box from its frame's corner.
  auto boxCell = [](PartialFrames& t, int fromBottom, int col) {
    look::Rect f = t.box->Frame(t.ui.size.cols, t.ui.size.rows);
    return Input::At(Mouse::Press, f.row + f.height - 1 - fromBottom, f.col + col);
  };

  // The acts of a case are not independent: each starts from what the one before left, such as an
  // open list, a moved focus or a new size. Taking one out or moving it changes what the later
  // ones meet. The acts written out as lambdas refer to boxCell, which lives as long as this
  // table.
  const Case cases[] = {
      {"the panel", panel, panel::Ray1,
       {Press(Key::Tab), Press(Key::Tab), Press(Key::BackTab), Type("abc"), Press(Key::Backspace),
        Press(Key::Left), Press(Key::Home), Press(Key::End), Paste("pasted"), Press(Key::Right),
        Click({panel::Ray1, "Res_Cmb"}), Press(Key::Down), Press(Key::Down), Press(Key::PageDown), Press(Key::PageUp),
        MouseAt(Mouse::WheelDown, {panel::Ray1, "Res_Cmb", 3, 5}), Press(Key::Enter), Press(Key::OpenList),
        Press(Key::Escape), Click({panel::Ray1, "Dis_Cmb", 0, 18}), Click({panel::Ray1, "Dis_Cmb", 2, 3}),
        Click({panel::Ray1, "Verb_Chk", 0, 1}), DoubleClick({panel::Ray1, "Buf_Chk", 0, 1}),
        Click({panel::Ray1, "Qual_Scroll", 0, 0}), Click({panel::Ray1, "Qual_Scroll", 0, 11}),
        Click({panel::Ray1, "Qual_Scroll", 0, 8}), Drag({panel::Ray1, "Qual_Scroll", 0, 1}, 0, 6),
        Drag({panel::Ray1, "Aa_Scl", 0, 6}, 0, -4), MouseAt(Mouse::WheelUp, {panel::Ray1, "Aa_Scl"}),
        Click({panel::Ray1, "Qual_Txt"}), Type("7"), Press(Key::Up), Press(Key::Down),
        Click({panel::Ray1, "Start_End_Chk", 0, 1}), Click({panel::Ray1, "St_Line_Txt"}), Type("12"),
        Click({panel::Ray1, "Label1"}), Press(Key::Escape), Press(Key::Interrupt),
        Answered(Press(Key::F3), plat::kResultOk),
        Answered(Press(Key::Help), plat::kResultOk), Answered(Click({panel::Ray1, "Help_Cmd"}), plat::kResultOk),
        Resize(100, 30), Press(Key::Tab), Resize(80, 24), Press(Key::BackTab), Resize(80, 25)}},
      {"the library paths", libraryPaths, libpaths::Dirpath,
       {Press(Key::Down), Press(Key::Down), Press(Key::Enter), Press(Key::Up), Press(Key::PageDown),
        Press(Key::PageUp), Press(Key::Home), Press(Key::End), Type("m"), Click({libpaths::Dirpath, "Dir1", 2, 4}),
        DoubleClick({libpaths::Dirpath, "Dir1", 1, 4}), MouseAt(Mouse::WheelDown, {libpaths::Dirpath, "Dir1"}),
        MouseAt(Mouse::WheelUp, {libpaths::Dirpath, "Dir1"}), Press(Key::Tab), Press(Key::Tab),
        Click({libpaths::Dirpath, "Frame1", 1, 14}), Click({libpaths::Dirpath, "ImDir_Opt", 0, 1}), Press(Key::Up), Click({libpaths::Dirpath, "InDir_Sel_Txt"}), Type("/usr"),
        Press(Key::Backspace), Press(Key::Left, true), Press(Key::BackTab),
        Answered(Press(Key::Help), plat::kResultOk), Resize(120, 40), Press(Key::Tab), Resize(80, 25),
        Click({libpaths::Dirpath, "Can_Dir_Sel_Cmd"}), Press(Key::Tab)}},
      {"the work files", workFiles, workfiles::Filepath,
       {Press(Key::Down), Press(Key::Down), Press(Key::PageDown), Press(Key::PageUp), Press(Key::End),
        Press(Key::Home), Type("k"), Click({workfiles::Filepath, "File1", 3, 4}), DoubleClick({workfiles::Filepath, "File1", 4, 4}),
        MouseAt(Mouse::WheelDown, {workfiles::Filepath, "File1"}), MouseAt(Mouse::WheelDown, {workfiles::Filepath, "File1"}),
        Drag({workfiles::Filepath, "File1", 2, 3}, 5, 0), Click({workfiles::Filepath, "Add_Cmd"}), Press(Key::Tab),
        Press(Key::Tab), Click({workfiles::Filepath, "File_Cmb", 0, 3}), Type("x.pov"), Press(Key::Backspace),
        Click({workfiles::Filepath, "File_Cmb", 1, 3}), Press(Key::Down), Press(Key::Up),
        MouseAt(Mouse::WheelDown, {workfiles::Filepath, "File_Cmb", 3, 3}), Click({workfiles::Filepath, "Rem_Cmd"}),
        Press(Key::BackTab), Answered(Press(Key::Help), plat::kResultOk), Resize(81, 26),
        Click({workfiles::Filepath, "Can_Fil_Sel_Cmd"})}},
      {"the editor", editor, workfiles::Filexxx,
       {Type("ab"), Press(Key::Enter), Press(Key::Backspace), Press(Key::Backspace), Press(Key::Down),
        Press(Key::Right), Press(Key::End), Press(Key::Home), Press(Key::PageDown), Press(Key::PageDown),
        Press(Key::PageUp), Press(Key::Down, true), Press(Key::Right, true), Press(Key::Delete),
        Press(Key::Suspend), Press(Key::Redo), Press(Key::Home, false, true), Press(Key::End, false, true),
        Press(Key::Up, false, true), Paste("cylinder {}\n// two\n"), Press(Key::MatchBracket),
        Click({workfiles::Filexxx, "Text1", 5, 10}), DoubleClick({workfiles::Filexxx, "Text1", 6, 4}),
        Drag({workfiles::Filexxx, "Text1", 3, 3}, 2, 10), MouseAt(Mouse::WheelDown, {workfiles::Filexxx, "Text1"}),
        MouseAt(Mouse::WheelUp, {workfiles::Filexxx, "Text1"}), Click({workfiles::Filexxx, "Text1", 8, 76}),
        Drag({workfiles::Filexxx, "Text1", 1, 76}, 6, 0), Click({workfiles::Filexxx, "Text1", 16, 40}),
        Drag({workfiles::Filexxx, "Text1", 16, 1}, 0, 10), Click({workfiles::Filexxx, "Command2"}), Press(Key::Tab),
        Press(Key::Tab), Press(Key::BackTab), Press(Key::BackTab), Type("{"), Press(Key::Left),
        Typing(Press(Key::GoToLine), "40"), Typing(Press(Key::Find), "line 5"), Press(Key::Enter),
        Answered(Press(Key::Help), plat::kResultOk), Resize(90, 24), Press(Key::Down), Resize(80, 25)}},
      {"the about box", about, about::Info,
       {Press(Key::Tab), Resize(100, 30), Press(Key::Tab), Resize(80, 25), Click({about::Info, "Command1"})}},
      {"the last run", lastRun, lastrun::Lastrun,
       {Press(Key::PageUp), Press(Key::PageUp), Press(Key::Up), Press(Key::Down), Press(Key::PageDown),
        Press(Key::Home, false, true), MouseAt(Mouse::WheelDown, {lastrun::Lastrun, "Text1"}),
        Click({lastrun::Lastrun, "Text1", 4, 6}), Drag({lastrun::Lastrun, "Text1", 2, 77}, 8, 0),
        Click({lastrun::Lastrun, "Text1", 14, 77}), Type("x"), Press(Key::Tab), Press(Key::Tab),
        Answered(Press(Key::Help), plat::kResultOk), Resize(80, 24), Press(Key::Escape)}},
      {"a message box", messageBox, panel::Ray1,
       {Press(Key::Tab), Press(Key::Right), Press(Key::Left), Press(Key::BackTab), Type("n"),
        Resize(100, 30), {"a click on its buttons' row", [&](PartialFrames& t) { t.Send(boxCell(t, 1, 4)); }},
        Press(Key::Escape)}},
      {"an input box", inputBox, panel::Ray1,
       {Type("12"), Press(Key::Backspace), Press(Key::Left), Press(Key::End), Paste("34"), Press(Key::Tab),
        Press(Key::Tab), Press(Key::BackTab),
        {"a click on its field", [&](PartialFrames& t) { t.Send(boxCell(t, 3, 4)); }},
        Resize(90, 26), Press(Key::Enter)}},
  };
  for (const Case& c : cases) {
    Run(c);
    // The next case starts as a program just started.
    for (plat::Form* form : plat::Form::All()) form->Unload();
    // A case may end with its box still open and its size changed. Both go back to their starting
    // values here, but the last painted frame is kept.
    box.reset();
    ui.size = {};
  }
}

// Typing a letter into a field draws again that field alone: the rest of
// the frame is kept, not drawn anew.
TEST_F(PartialFrames, ALetterTypedDrawsAgainOnlyItsField) {
  StartPanel();
  // The first paint has no frame to build on. It is made here so that the next one can show what
  // the letter alone changed.
  frames.Paint(plat::TheDesktop(), nullptr);
  ui.Send(Input::Typed("a"));
  frames.Paint(plat::TheDesktop(), nullptr);
  EXPECT_FALSE(frames.Whole());
  look::Rect field = look::ControlRect(panel::Ray1()["Incl_Txt"]);
  // A reference to the damage of the latest paint, so it has to be read before Paint is called
  // again.
  const look::Damage& changed = frames.Changed();
  for (int r = 0; r < changed.Rows(); ++r) {
    bool inField = r >= field.row && r < field.row + field.height;
    // A row's damage runs from From up to but not including To, so From not less than To means
    // that nothing in the row was drawn. In the field's rows the drawn span may reach its edges
    // but not pass them.
    if (!inField) EXPECT_GE(changed.From(r), changed.To(r)) << "row " << r;
    else EXPECT_TRUE(changed.From(r) >= field.col && changed.To(r) <= field.col + field.width) << "row " << r;
  }
  // Nothing changed: nothing is drawn.
  frames.Paint(plat::TheDesktop(), nullptr);
  EXPECT_TRUE(frames.Changed().Empty());
}

// The editor's status, the caret's line and column, is asked at every frame:
// asking it marks nothing, so a frame with nothing changed draws nothing.
TEST_F(PartialFrames, AFrameOfTheEditorWithNothingChangedDrawsNothing) {
  ImageDirectory();
  dir.Write("img/scene.pov", Scene());
  RAY::Edit_File = "scene.pov";
  StartPanel();
  workfiles::Filexxx().Show();
  frames.Paint(plat::TheDesktop(), nullptr);
  // Moving the caret changes the status, so the paint after this has something to draw. The one
  // after that follows no input, and its damage must be empty.
  ui.Send(Input::Press(Key::Down));
  frames.Paint(plat::TheDesktop(), nullptr);
  EXPECT_FALSE(frames.Whole());
  frames.Paint(plat::TheDesktop(), nullptr);
  EXPECT_TRUE(frames.Changed().Empty());
}

// Drawing again what changed relies on every control standing inside its
// form, so that a form's rectangle holds all it draws but an open list.
TEST_F(PartialFrames, EveryControlStandsInsideItsForm) {
  // No form is opened here: the rectangles of the forms and their controls are compared as they
  // stand at the start.
  for (plat::Form* form : plat::Form::All()) {
    look::Rect f = look::FormRect(*form);
    for (const auto& c : form->Controls()) {
      look::Rect r = look::ControlRect(*c);
      // Row plus height is the first row past the rectangle, and likewise for columns, so a
      // control may touch its form's edge but not go beyond it.
      EXPECT_TRUE(r.row >= f.row && r.col >= f.col && r.row + r.height <= f.row + f.height &&
                  r.col + r.width <= f.col + f.width)
          << form->name() << "." << c->name();
    }
  }
}

}  // namespace
