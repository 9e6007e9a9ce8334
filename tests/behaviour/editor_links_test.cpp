// The editor's questions before a write through a symbolic link name the
// file that OK changes; another user's link in a directory that everyone may
// write is refused at once, before any question, and where it leads stays
// as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/editor_fixture.h"
#include "support/ordinary_user.h"

namespace {

using headless::BoxRecord;
using testing_support::AsUser;

const std::string kScene = "camera{}\r\nsphere{}\r\n";

class EditorLinks : public testing_support::EditorTest {
 protected:
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
  BoxRecord Question(const std::string& text) const { return {text, 257, "WARNING", true}; }
  std::string LinkLine(const std::string& link, const std::string& target) const {
    return "\r\nThe link " + Path(link) + " leads to " + Path(target) + ": that file is written.";
  }
  // The directory as one that everyone may write and only a file's owner
  // may remove from; false when no ordinary user can be had.
  bool PlantAsAnotherUser(const std::string& link, const std::string& target) {
    EXPECT_EQ(chmod(dir.path().c_str(), 01777), 0);
    AsUser made = testing_support::RunAsOrdinaryUser(
        [&] { return symlink(target.c_str(), Path(link).c_str()) == 0; });
    EXPECT_NE(made, AsUser::Failed);
    return made == AsUser::Held;
  }
};

// Root's own link is followed: each question SAVE FILE and RENAME ask
// through it ends with the line that names its target, and OK writes there.
TEST_F(EditorLinks, ThroughALinkEachQuestionNamesTheFileItWillChange) {
  std::filesystem::create_directory(Path("kept"));
  dir.Write("kept/scene.pov", kScene);
  ASSERT_EQ(symlink("kept/scene.pov", Path("SCENE.POV").c_str()), 0);
  OpenEditor("SCENE.POV", nullptr);
  Text1().Type("// mine\r\n");
  dir.Write("kept/scene.pov", "theirs\r\n");
  ui.Answer(plat::kResultOk);
  ClickButton("Command7");
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{Question("SCENE.POV was changed on disk since it was loaded.\r\n"
                                                       "Write the editor's text over it?" +
                                                       LinkLine("SCENE.POV", "kept/scene.pov"))}));
  EXPECT_EQ(dir.Read("kept/scene.pov"), "// mine\r\n" + kScene);
  struct stat st {};
  ASSERT_EQ(lstat(Path("SCENE.POV").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";

  dir.Write("kept/other.pov", "other\r\n");
  ASSERT_EQ(symlink("kept/other.pov", Path("OTHER.POV").c_str()), 0);
  ui.boxes.clear();
  ui.AnswerInput("other.pov");
  ui.Answer(plat::kResultOk);
  ClickButton("Command6");
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{Question("OTHER.POV exists already: SAVE FILE would replace it.\r\n"
                                                       "Take this name?" +
                                                       LinkLine("OTHER.POV", "kept/other.pov"))}));
  EXPECT_EQ(workfiles::Filexxx().caption, "OTHER.POV");
  workfiles::Filexxx().Unload();

  // A scene that was missing at its load, and a link to a file at its save.
  RAY::Edit_File = "NEW.POV";
  workfiles::Filexxx().Show();
  Text1().Type("// new\r\n");
  dir.Write("kept/new.pov", "");
  ASSERT_EQ(symlink("kept/new.pov", Path("NEW.POV").c_str()), 0);
  ui.boxes.clear();
  ui.Answer(plat::kResultCancel);
  ClickButton("Command7");
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{Question("NEW.POV has appeared since the editor found it missing.\r\n"
                                                       "Write the editor's text over it?" +
                                                       LinkLine("NEW.POV", "kept/new.pov"))}));
  EXPECT_EQ(dir.Read("kept/new.pov"), "") << "Cancel writes nothing";
}

// Another user planted the scene's name and a name RENAME is given as links
// to root's file: SAVE FILE warns at once, with no question before it, RENAME
// keeps the name, and the file they lead to is untouched.
TEST_F(EditorLinks, AnotherUsersLinkInASharedDirectoryIsRefusedBeforeAnyQuestion) {
  dir.Write("victim", kScene);
  OpenEditor("SCENE.POV", nullptr);  // missing at its load: SAVE FILE would ask first
  Text1().Type("// mine\r\n");
  if (!PlantAsAnotherUser("SCENE.POV", "victim")) GTEST_SKIP() << "no ordinary user to run as";
  ui.Answer(plat::kResultOk);
  ClickButton("Command7");
  const std::string refused = " is a link to " + Path("victim") + " made by another user in a shared directory: "
                              "it is not followed";
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{{"Cannot write " + Path("SCENE.POV") + ":\r\n" + Path("SCENE.POV") +
                                                   refused,
                                               0, "WARNING", true}}));
  ASSERT_TRUE(PlantAsAnotherUser("OTHER.POV", "victim"));
  ui.boxes.clear();
  ui.AnswerInput("other.pov");
  ui.Answer(plat::kResultOk);
  ClickButton("Command6");
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{{"Cannot write " + Path("OTHER.POV") + ":\r\n" + Path("OTHER.POV") +
                                                   refused + "\r\nThe name stays SCENE.POV.",
                                               0, "WARNING", true}}));
  EXPECT_EQ(workfiles::Filexxx().caption, "SCENE.POV");
  EXPECT_EQ(dir.Read("victim"), kScene);
}

}  // namespace
