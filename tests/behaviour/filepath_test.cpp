/*
 * Drives the work-file form through its controls and checks the message boxes, the beeps and the
 * shared RAY state it leaves behind. Browse opens the form on the image directory, Add moves a
 * name from File1 into the work list File_Cmb, and the form's buttons then remove, discard, edit
 * or hand over that list. Names stay private to the form until Ok_Fil_Sel_Cmd copies them into
 * RAY::Work_Files and RAY::Work_Count, which the panel reads afterwards. Where a click will open a
 * message box, its reply is queued with ui.Answer first, because the box is answered during the
 * click itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/work_files_fixture.h"
#include "workfiles/filexxx.h"

namespace {

using headless::BoxRecord;
using testing_support::WorkFilesTest;

class WorkFiles : public WorkFilesTest {
 protected:
  // Reads the control back row by row through its public interface, so order and duplicates count
  // in a comparison.
  std::vector<std::string> Items(const char* name) {
    std::vector<std::string> v;
    for (int i = 0; i < Filepath(name).ListCount(); ++i) v.push_back(Filepath(name).List(i));
    return v;
  }
};

using V = std::vector<std::string>;

TEST_F(WorkFiles, BrowseUnloadsThePanelAndListsTheRegularVisibleFilesInByteOrder) {
  ImageDirectory({"b.pov", "B.POV", "a b.pov", ".hidden.pov", "\xff" "raw.pov", "_x"});
  mkdir((dir.path() + "/img/subdir.pov").c_str(), 0755);
  // A link to a regular file counts as a file and is listed; the link to a missing target below it
  // is left out, as are the directory with a scene's extension and the dot file.
  symlink("b.pov", (dir.path() + "/img/link.pov").c_str());
  symlink("nowhere", (dir.path() + "/img/dangling.pov").c_str());
  plat::Form& f = Browse();
  EXPECT_FALSE(panel::Ray1().Loaded());
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(plat::TheDesktop().Active(), &f);
  EXPECT_EQ(f.caption, "WORK FILES");
  EXPECT_EQ(plat::TheDesktop().colours[plat::kTitleBack], 5);
  // The order is that of unsigned bytes: B is 0x42, _ is 0x5F, a is 0x61, and 0xFF comes last. A
  // locale or case-blind sort would put B.POV beside b.pov, and a signed comparison would put the
  // 0xFF name first.
  EXPECT_EQ(Items("File1"), (V{"B.POV", "_x", "a b.pov", "b.pov", "link.pov", "\xff" "raw.pov"}));
  EXPECT_EQ(Filepath("File1").FileName(), "");
  EXPECT_EQ(Filepath("File_Cmb").ListCount(), 0);
  EXPECT_EQ(Filepath("File_Cmb").Text(), "");
  EXPECT_TRUE(ui.boxes.empty());
}

// Relies on RAY::Img_Path being empty when the form opens, so the file written into the scratch
// directory shows up without any path being set.
TEST_F(WorkFiles, EmptyImagePathListsTheCurrentDirectory) {
  dir.Write("here.pov", "");
  Browse();
  EXPECT_EQ(Items("File1"), (V{"here.pov"}));
}

TEST_F(WorkFiles, MissingImageDirectoryGivesAnEmptyListAndAWarningNamingIt) {
  RAY::Img_Path = dir.path() + "/gone";
  // Queued before Browse because the warning opens while the form is still loading.
  ui.Answer(1);
  Browse();
  EXPECT_EQ(Filepath("File1").ListCount(), 0);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (BoxRecord{"Cannot list the image directory " + RAY::Img_Path +
                                        ": No such file or directory", 0, "WARNING", true}));
  EXPECT_EQ(ui.beeps, 1);
  // The failure is not fatal: the form stays up with an empty list after the warning.
  EXPECT_TRUE(workfiles::Filepath().Visible());
}

TEST_F(WorkFiles, AddAppendsUpToFiveNamesAndRefusesTheSixth) {
  ImageDirectory({"A.POV", "B.pov", "c.PoV"});
  Browse();
  // Repeats are accepted and use up a place, so three different names fill the five places here.
  for (const char* n : {"A.POV", "B.pov", "A.POV", "c.PoV", "A.POV"}) Add(n);
  EXPECT_TRUE(ui.boxes.empty()) << "scene names in any case give no advice";
  EXPECT_EQ(Items("File_Cmb"), (V{"A.POV", "B.pov", "A.POV", "c.PoV", "A.POV"}));
  ui.Answer(1);
  Add("B.pov");
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{{"Up to 5 Files only may be selected!", 0, "WARNING", true}}));
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(Filepath("File_Cmb").ListCount(), 5);
}

TEST_F(WorkFiles, NonSceneNamesAreAddedWithAdviceThatBeeps) {
  // The last two names probe the extension test at its edges: "ov" is shorter than an extension,
  // and "x.pova" holds .pov but does not end in it. Both must get the advice.
  ImageDirectory({"README.TXT", "SCENE.INC", "ov", "x.pova"});
  Browse();
  for (const char* n : {"README.TXT", "SCENE.INC", "ov", "x.pova"}) {
    ui.Answer(1);
    Add(n);
  }
  EXPECT_EQ(Items("File_Cmb"), (V{"README.TXT", "SCENE.INC", "ov", "x.pova"}));
  // Unlike the refusal of a sixth name, this box only informs: the name has been added once it is
  // answered.
  const BoxRecord advice{"This is not a .POV file.\r\nIt may be edited,but not traced.", 0, "ADVICE", true};
  EXPECT_EQ(ui.boxes, std::vector<BoxRecord>(4, advice));
}

TEST_F(WorkFiles, AddWithNoFileChosenIsRefused) {
  ImageDirectory({"A.POV"});
  Browse();
  Filepath("File_Cmb").Type("A.POV");  // Add takes its name from the file list only
  ui.Answer(1);
  Filepath("Add_Cmd").Click();
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{{"No file selected in the file list!", 0, "WARNING", true}}));
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(Filepath("File_Cmb").ListCount(), 0);
}

TEST_F(WorkFiles, RemoveTakesTheSelectedNameAndNothingWhenNoneIs) {
  ImageDirectory({"A.POV", "B.POV", "C.POV"});
  Browse();
  for (const char* n : {"A.POV", "B.POV", "C.POV"}) Add(n);
  // Adding selects nothing in the work list, so this first Remove has no target and the three
  // names stay.
  Filepath("Rem_Cmd").Click();
  EXPECT_EQ(Filepath("File_Cmb").ListCount(), 3);
  // Rows count from 0, so this picks B.POV, the middle one.
  Filepath("File_Cmb").Choose(1);
  EXPECT_EQ(Filepath("File_Cmb").Text(), "B.POV");
  Filepath("Rem_Cmd").Click();
  EXPECT_EQ(Items("File_Cmb"), (V{"A.POV", "C.POV"}));
  // The selection is dropped with the removed row instead of passing to its neighbour. A second
  // click on Remove therefore cannot take C.POV by accident.
  EXPECT_EQ(Filepath("File_Cmb").ListIndex(), -1);
  Filepath("Rem_Cmd").Click();
  EXPECT_EQ(Filepath("File_Cmb").ListCount(), 2);
}

TEST_F(WorkFiles, CancelEmptiesTheListAndLeavesTheSharedListAlone) {
  ImageDirectory({"A.POV"});
  // Sentinel values: they would change if Cancel, or Add before it, wrote through to the shared
  // list.
  RAY::Work_Files = {"OLD.POV", "", "", "", ""};
  RAY::Work_Count = 1;
  Browse();
  Add("A.POV");
  Add("A.POV");
  Filepath("Can_Fil_Sel_Cmd").Click();
  EXPECT_EQ(Filepath("File_Cmb").ListCount(), 0);
  EXPECT_TRUE(workfiles::Filepath().Visible());
  EXPECT_EQ(RAY::Work_Files[0], "OLD.POV");
  EXPECT_EQ(RAY::Work_Count, 1);
}

TEST_F(WorkFiles, ReturnCopiesTheListAndLeavesLaterEntriesAsTheyWere) {
  ImageDirectory({"A.POV", "B.POV", "C.POV"});
  // Five old entries are longer than the new list of three, which shows what happens to the tail.
  RAY::Work_Files = {"1.POV", "2.POV", "3.POV", "4.POV", "5.POV"};
  RAY::Work_Count = 5;
  Browse();
  for (const char* n : {"C.POV", "A.POV", "C.POV"}) Add(n);
  Filepath("Ok_Fil_Sel_Cmd").Click();
  // Slots 0 to 2 are overwritten and slots 3 and 4 keep their old names. Work_Count, now 3, is
  // what tells current entries from leftovers.
  EXPECT_EQ(RAY::Work_Files, (std::array<std::string, 5>{"C.POV", "A.POV", "C.POV", "4.POV", "5.POV"}));
  EXPECT_EQ(RAY::Work_Count, 3);
  EXPECT_FALSE(workfiles::Filepath().Loaded());
  EXPECT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
  EXPECT_EQ(Ray1("File_Txt").Text(), "C.POV");
  EXPECT_EQ(Ray1("Tr_Cmplt_Lbl").Caption(), " 0");
}

TEST_F(WorkFiles, ReturnWithAnEmptyListKeepsEveryEntry) {
  RAY::Work_Files = {"OLD.POV", "", "", "", ""};
  RAY::Work_Count = 1;
  Browse();
  Filepath("Ok_Fil_Sel_Cmd").Click();
  // Only the count says that the list is empty. The old name stays in slot 0, and the panel's
  // File_Txt shows that slot even with a count of 0.
  EXPECT_EQ(RAY::Work_Count, 0);
  EXPECT_EQ(RAY::Work_Files[0], "OLD.POV");
  EXPECT_EQ(Ray1("File_Txt").Text(), "OLD.POV");
}

TEST_F(WorkFiles, TheWorkListStartsEmptyAtEveryVisit) {
  ImageDirectory({"A.POV"});
  Browse();
  Add("A.POV");
  Filepath("Ok_Fil_Sel_Cmd").Click();
  // The second visit starts from the panel's own button, as the first one ended by returning
  // there.
  Ray1("B_Fil_Cmd").Click();
  EXPECT_EQ(Filepath("File_Cmb").ListCount(), 0);
  EXPECT_EQ(Filepath("File1").FileName(), "");
}

TEST_F(WorkFiles, EditChecksItsFieldStoresTheNameAndOpensTheEditor) {
  Browse();
  ui.Answer(1);
  Filepath("Fil_Ed_Cmd").Click();
  EXPECT_EQ(ui.boxes.back(), (BoxRecord{"Edit File not selected", 0, "WARNING", true}));
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(RAY::Edit_File, "");
  // The name is stored in RAY::Edit_File before its extension is judged, so a refused name is
  // still found there.
  for (const char* name : {"GAME.EXE", "CMD.COM"}) {
    Filepath("File_Cmb").SetText(name);
    ui.Answer(1);
    Filepath("Fil_Ed_Cmd").Click();
    EXPECT_EQ(ui.boxes.back(), (BoxRecord{"Unable to edit - NOT Text File!", 0, "ADVICE", true}));
    EXPECT_EQ(RAY::Edit_File, name);
  }
  // One beep for the empty field and one for each of the two refused names.
  EXPECT_EQ(ui.beeps, 3);
  // The lower-case name passes the extension check: the box count stays at 3, the form unloads and
  // the editor opens with the name as its caption.
  Filepath("File_Cmb").SetText("game.exe");
  Filepath("Fil_Ed_Cmd").Click();
  EXPECT_EQ(ui.boxes.size(), 3u);
  EXPECT_EQ(RAY::Edit_File, "game.exe");
  EXPECT_FALSE(workfiles::Filepath().Loaded());
  EXPECT_EQ(plat::TheDesktop().Active(), &workfiles::Filexxx());
  EXPECT_EQ(workfiles::Filexxx().caption, "game.exe");
}

TEST_F(WorkFiles, HelpShowsFourteenLinesWithoutABeep) {
  Browse();
  ui.Answer(1);
  Filepath("Help_Cmd").Click();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "WORK FILES Help");
  EXPECT_EQ(ui.boxes[0].style, 0);
  EXPECT_EQ(ui.beeps, 0);
  EXPECT_EQ(ui.boxes[0].text,
            "To Activate..                  Action\r\n"
            "-------------                  ------\r\n"
            "Add files to       Click on file in left\r\n"
            "Work List          list, then on 'Add'\r\n"
            "                   to add to work list.\r\n"
            "\r\n"
            "Remove files       Click on file in work\r\n"
            "from Work List     list, then on 'Remove'\r\n"
            "                   to remove from list.\r\n"
            "\r\n"
            "Edit               Ensure file to edit is\r\n"
            "                   chosen from work list,\r\n"
            "                   then click on 'Edit'\r\n"
            "Return to Control  Click on 'Return to Control'");
}

TEST_F(WorkFiles, TabOrderFollowsTheTabIndex) {
  plat::Form& f = Browse();
  V seen = {f.Focused()->name()};
  // The form has eight stops, so eight steps lead back to File1 and prove that the order wraps
  // round.
  for (int i = 0; i < 8; ++i) {
    f.FocusNext(false);
    seen.push_back(f.Focused()->name());
  }
  EXPECT_EQ(seen, (V{"File1", "Can_Fil_Sel_Cmd", "Ok_Fil_Sel_Cmd", "Fil_Ed_Cmd", "File_Cmb",
                     "Add_Cmd", "Rem_Cmd", "Help_Cmd", "File1"}));
}

}  // namespace
