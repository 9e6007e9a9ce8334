/*
 * Checks which properties each kind of control answers to and that a refused one leaves the
 * control as it was. A table of small calls, one for each property, is run against one control of
 * each listed row, and Refused turns the outcome into a yes or no that is compared with the row's
 * set. A new property or kind needs its entry in these tables to be covered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "libpaths/dirpath.h"
#include "support/panel_fixture.h"
#include "workfiles/filepath.h"
#include "workfiles/filexxx.h"

namespace {

using testing_support::PanelTest;

class ControlKinds : public PanelTest {};

// A property the control's kind lacks throws NoSuchProperty naming both;
// any other outcome (a value, or a range fault of a property it has) means
// the kind has it.
bool Refused(plat::Control& c, const std::string& property,
             const std::function<void(plat::Control&)>& use) {
  try {
    use(c);
  } catch (const plat::NoSuchProperty& e) {
    // The names in the exception are checked as well, so a refusal that blames another control or
    // property fails the test even though it counts as refused.
    EXPECT_EQ(e.control(), c.name());
    EXPECT_EQ(e.property(), property);
    return true;
  } catch (const std::exception&) {
  }
  return false;
}

TEST_F(ControlKinds, EachKindHasItsPropertiesAndRefusesTheRest) {
  // The arguments need not be valid. RemoveItem(-1) and List(0) on an empty list may fail on the
  // range, which still counts as having the property. AddItem leaves its item behind, which does
  // no harm because no contents are compared here.
  const std::vector<std::pair<std::string, std::function<void(plat::Control&)>>> properties = {
      {"Caption", [](plat::Control& c) { c.Caption(); }},
      {"Text", [](plat::Control& c) { c.Text(); }},
      {"SelStart", [](plat::Control& c) { c.SelStart(); }},
      {"SelLength", [](plat::Control& c) { c.SetSelLength(0); }},
      {"SelText", [](plat::Control& c) { c.SelText(); }},
      {"Value", [](plat::Control& c) { c.Value(); }},
      {"ListIndex", [](plat::Control& c) { c.ListIndex(); }},
      {"Path", [](plat::Control& c) { c.Path(); }},
      {"ListCount", [](plat::Control& c) { c.ListCount(); }},
      {"List", [](plat::Control& c) { c.List(0); }},
      {"AddItem", [](plat::Control& c) { c.AddItem("x"); }},
      {"RemoveItem", [](plat::Control& c) { c.RemoveItem(-1); }},
      {"FileName", [](plat::Control& c) { c.FileName(); }},
  };
  // The set holds what the control must have; a property of the table above that is not in it must
  // be refused. A one-line text box such as Incl_Txt has SelStart but neither SelLength nor
  // SelText, unlike the editor's Text1.
  struct Case {
    plat::Form& form;
    const char* control;
    std::set<std::string> has;
  } cases[] = {
      {panel::Ray1(), "Label1", {"Caption"}},
      {libpaths::Dirpath(), "Frame1", {"Caption"}},
      {panel::Ray1(), "Ex_Cmd", {"Caption"}},
      {panel::Ray1(), "Verb_Chk", {"Caption", "Value"}},
      {libpaths::Dirpath(), "InDir_Opt", {"Caption", "Value"}},
      {panel::Ray1(), "Aa_Scl", {"Value"}},
      {panel::Ray1(), "Incl_Txt", {"Text", "SelStart"}},
      {panel::Ray1(), "Dis_Cmb", {"Text", "SelStart", "ListIndex", "ListCount", "List", "AddItem", "RemoveItem"}},
      {workfiles::Filepath(), "File_Cmb", {"Text", "SelStart", "ListIndex", "ListCount", "List", "AddItem", "RemoveItem"}},
      {workfiles::Filexxx(), "Text1", {"Text", "SelStart", "SelLength", "SelText"}},
      {libpaths::Dirpath(), "Dir1", {"Path", "ListCount", "List"}},
      {workfiles::Filepath(), "File1", {"Path", "ListCount", "List", "FileName"}},
  };
  // Twelve controls by thirteen properties make 156 checks, and a failed one prints its control
  // and property, such as Aa_Scl.Text.
  for (Case& k : cases) {
    plat::Control& c = k.form[k.control];
    for (const auto& [property, use] : properties)
      EXPECT_EQ(Refused(c, property, use), !k.has.count(property)) << k.control << "." << property;
  }
}

// A button is tried with calls meant for lists and text boxes, and a one-line text box with
// SetSelLength. The values are set before the refused call and read after it, so a call that did
// half its work before throwing would show.
TEST_F(ControlKinds, ARefusedPropertyChangesNothing) {
  StartPanel();
  plat::Control& button = Ray1("Ex_Cmd");
  EXPECT_THROW(button.AddItem("item"), plat::NoSuchProperty);
  EXPECT_THROW(button.SetText("text"), plat::NoSuchProperty);
  EXPECT_EQ(button.Caption(), "Exit");
  plat::Control& box = Ray1("File_Txt");
  box.SetText("scene.pov");
  box.SetSelStart(2);
  EXPECT_THROW(box.SetSelLength(3), plat::NoSuchProperty);
  EXPECT_EQ(box.Text(), "scene.pov");
  EXPECT_EQ(box.SelStart(), 2u);
}

}  // namespace
