/*
 * Checks the helpers that write numbers and lines, read items and lines, join paths, take the tail
 * of a text and find a word in it. The expected strings are exact, so one blank or line end too
 * many fails a test. The tests share no state and can run alone.
 */
#include <gtest/gtest.h>

#include "platform/files/text.h"

namespace {

TEST(NumberText, SignBlankNoTrailingZerosNoLeadingZero) {
  struct Case { double value; const char* text; };
  // The digits stop at the seventh: 0.1f widens to 0.10000000149 as a double and still gives "
  // .1", while 1.0 / 3 ends at .3333333.
  for (const Case& c : {Case{0, " 0"}, Case{9, " 9"}, Case{0.1f, " .1"}, Case{0.3f, " .3"},
                        Case{0.9f, " .9"}, Case{1, " 1"}, Case{-0.5, "-.5"}, Case{-3, "-3"},
                        Case{12.5, " 12.5"}, Case{1.0 / 3, " .3333333"}, Case{1234567, " 1234567"}})
    EXPECT_EQ(plat::NumberText(c.value), c.text) << c.value;
}

TEST(NumberText, TenthsOfTheAntiAliasingBarInSinglePrecision) {
  const char* expected[] = {" 0", " .1", " .2", " .3", " .4", " .5", " .6", " .7", " .8", " .9", " 1"};
  for (int v = 0; v <= 10; ++v)
    EXPECT_EQ(plat::NumberText(static_cast<float>(v) / 10.0f), expected[v]) << v;
}

TEST(ItemReader, ReadsItemsAsTheSettingsFilesNeed) {
  plat::ItemReader r("  first item  ,\"quoted, with comma\"  ,last\r\nnext line\r\n");
  EXPECT_EQ(r.NextItem(), "first item");
  EXPECT_EQ(r.NextItem(), "quoted, with comma");
  EXPECT_EQ(r.NextItem(), "last");
  EXPECT_EQ(r.NextItem(), "next line");
  EXPECT_TRUE(r.AtEnd());
}

TEST(ItemReader, NumbersEndAtCommaBlankOrLineEnd) {
  // The blank after "2," goes with the comma and each CR LF is one end, so neither yields an empty
  // number.
  plat::ItemReader r("1,-1 2, 3\r\n4\n5\r\n");
  std::vector<std::string> got;
  while (!r.AtEnd()) got.push_back(r.NextNumber());
  EXPECT_EQ(got, (std::vector<std::string>{"1", "-1", "2", "3", "4", "5"}));
}

TEST(SplitLines, LineEndsAndCtrlZ) {
  using V = std::vector<std::string>;
  EXPECT_EQ(plat::SplitLines("a\r\nb\r\n"), (V{"a", "b"}));
  EXPECT_EQ(plat::SplitLines("a\nb"), (V{"a", "b"}));
  EXPECT_EQ(plat::SplitLines("a\r\n\r\nb"), (V{"a", "", "b"}));
  // The literal is split because \x1a followed directly by b would be read as one longer hex
  // escape.
  EXPECT_EQ(plat::SplitLines("a\x1a" "b\r\n"), (V{"a"}));
  EXPECT_EQ(plat::SplitLines(""), V{});
}

TEST(Writers, IntegersJoinedByCommasAndCrLf) {
  EXPECT_EQ(plat::IntegerLine({1, 1, 2, 0, -1}), "1,1,2,0,-1\r\n");
  EXPECT_EQ(plat::TextLine(" x "), " x \r\n");
}

TEST(JoinPath, ExactlyOneSeparatorAndEmptyMeansHere) {
  EXPECT_EQ(plat::JoinPath("/img", "A.POV"), "/img/A.POV");
  EXPECT_EQ(plat::JoinPath("/img/", "A.POV"), "/img/A.POV");
  EXPECT_EQ(plat::JoinPath("", "A.POV"), "A.POV");
}

TEST(LastChars, CountsCharactersNotBytes) {
  EXPECT_EQ(plat::LastChars("C:\\RENDER\\INCLUDE", 15), "\\RENDER\\INCLUDE");
  EXPECT_EQ(plat::LastChars("123456789012345", 15), "123456789012345");
  EXPECT_EQ(plat::LastChars("1234567890123456", 15), "234567890123456");
  // Each é takes two bytes, so these three characters are five bytes. In the next case, bytes that
  // are not UTF-8 count as one character each.
  EXPECT_EQ(plat::LastChars("/tmp/\xc3\xa9t\xc3\xa9", 3), "\xc3\xa9t\xc3\xa9");
  EXPECT_EQ(plat::LastChars("ab\xff\xfe", 2), "\xff\xfe");
}

TEST(FindSmartCase, LowerCaseMatchesEitherCaseACapitalOnlyItself) {
  struct Case {
    const char* text;
    const char* word;
    // The expected place counts from the start of the text, not from where the search begins: from
    // 1, "zebra" is found at 6.
    size_t from, at;
  } cases[] = {
      {"Zebra zebra", "zebra", 0, 0},
      {"Zebra zebra", "zebra", 1, 6},
      {"zeBRA", "zebra", 0, 0},
      {"zebr", "zebra", 0, std::string::npos},
      {"z zZebra", "zebra", 0, 3},
      {"zebra Zebra", "Zebra", 0, 6},
      {"a_1 A_1", "a_1", 2, 4},
      {"abc", "", 1, 1},
      {"abc", "c", 4, std::string::npos},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::FindSmartCase(c.text, c.word, c.from), c.at) << c.text << " / " << c.word << " from " << c.from;
}

}  // namespace
