/*
 * Drives the About box through the panel's button and screen clicks, and checks where it stands,
 * which form is in front and what stays loaded. The tests share the program's one desktop and one
 * Info form, so each begins with StartPanel and then opens the box. Loading centres the box;
 * bringing a loaded one forward leaves its position alone, and several tests rest on that
 * difference.
 */
#include <gtest/gtest.h>

#include "about/info.h"
#include "support/panel_fixture.h"

namespace {

using look::Input;
using look::Mouse;
using testing_support::PanelTest;

class AboutBox : public PanelTest {
 protected:
  plat::Form& Info() { return about::Info(); }
};

// The expected cells fit a box 63 wide and 15 high. At 80 columns (80 - 63) / 2 is 8.5 and goes to
// 8, while at 50 rows (50 - 15) / 2 is 17.5 and goes to 18: a half goes to the even neighbour, not
// steadily up or down.
TEST_F(AboutBox, CentresOnTheScreenWithHalvesToTheEvenCell) {
  struct Case {
    int cols, rows, left, top;
  } cases[] = {
      {80, 25, 8, 5}, {80, 50, 8, 18}, {80, 43, 8, 14}, {81, 25, 9, 5}, {79, 24, 8, 4}, {132, 60, 34, 22},
  };
  StartPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    ui.size = {c.cols, c.rows};
    Ray1("About_Cmd").Click();
    EXPECT_EQ(Info().left, c.left);
    EXPECT_EQ(Info().top, c.top);
    // Closing the box unloads it, so the next size is met by a fresh load. A box left open would
    // keep the cells of the case before.
    Info()["Command1"].Click();
  }
}

TEST_F(AboutBox, ShownOverThePanelWhichStaysLoaded) {
  StartPanel();
  Ray1("About_Cmd").Click();
  EXPECT_TRUE(panel::Ray1().Visible());
  EXPECT_EQ(plat::TheDesktop().Active(), &Info());
  EXPECT_EQ(plat::TheDesktop().shown, (std::vector<plat::Form*>{&panel::Ray1(), &Info()}));
  EXPECT_EQ(Info().Focused()->name(), "Command1");
  EXPECT_EQ(plat::TheDesktop().colours[plat::kAccessKeyColour], 4);
  EXPECT_EQ(Info().caption, "About Orvalent 1.2");
}

// The value 3 set by hand is a marker: a load at this screen size would put 8 there, so finding 3
// at the end shows that no second load took place.
TEST_F(AboutBox, ASecondAboutBringsTheLoadedBoxForwardWithoutLoadingIt) {
  StartPanel();
  Ray1("About_Cmd").Click();
  Info().left = 3;  // as a Load would never leave it
  Click(1, 40);     // the panel outside the box: the panel comes to the front
  EXPECT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
  Click(21, 72);    // About
  EXPECT_EQ(plat::TheDesktop().Active(), &Info());
  EXPECT_EQ(Info().left, 3);
}

TEST_F(AboutBox, OkUnloadsItAndTheNextAboutCentresAgain) {
  StartPanel();
  Ray1("About_Cmd").Click();
  Click(17, 38);  // OK: rows 16-18, columns 33-44 of the screen
  EXPECT_FALSE(Info().Loaded());
  EXPECT_EQ(plat::TheDesktop().shown, (std::vector<plat::Form*>{&panel::Ray1()}));
  EXPECT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
  ui.size = {80, 50};
  Ray1("About_Cmd").Click();
  EXPECT_EQ(Info().top, 18);
}

// The box is not modal. The click turns the check box on and also gives it the focus, which is why
// the typed blank then turns it off again.
TEST_F(AboutBox, ThePanelBeneathTakesClicksAndKeys) {
  StartPanel();
  Ray1("About_Cmd").Click();
  Click(4, 54);  // Display Trace, beside the box
  EXPECT_EQ(Ray1("Dis_Tr_Chk").Value(), 1);
  EXPECT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
  ui.Send(Input::Typed(" "));
  EXPECT_EQ(Ray1("Dis_Tr_Chk").Value(), 0) << "keys go to the form in front";
  EXPECT_TRUE(Info().Visible());
}

}  // namespace
