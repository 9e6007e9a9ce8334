/*
 * Checks how the panel's command becomes the argument list for the installed tracer.
 * TranslateOption changes one word at a time; TracerArgv splits the options at blanks, translates
 * them, drops those that come back empty, and adds the quoted names and library directories.
 * UnpassableName finds a name that could not be quoted.
 */
#include <gtest/gtest.h>

#include "tracer/tracer.h"

namespace {

using V = std::vector<std::string>;

// An empty result means the word is left out, as for +b30 and for +s or +e without a number. After
// +a a zero is put before any value, so .3 becomes 0.3 and 0 becomes 00, still the same number.
TEST(TracerBinding, TranslatesEachOptionWordAsTheInstalledTracerTakesIt) {
  const std::pair<const char*, const char*> rows[] = {
      {"+a.3", "+a0.3"},   {"+a0", "+a00"},   {"+a0.0", "+a00.0"}, {"+a", "+a"},
      {"-a", "-a"},        {"+b30", ""},      {"+s1", "+sr1"},     {"+s", ""},
      {"+e100", "+er100"}, {"+e", ""},        {"+s.5", "+sr.5"},   {"+fd", "+fp"},
      {"+fr", "+fp"},      {"+ft", "+ft"},    {"+fT", "+fT"},      {"+f", "+f"},
      {"+d13", "+d13"},    {"-dCC", "-dCC"},  {"+w320", "+w320"},  {"+h200", "+h200"},
      {"+v", "+v"},        {"+q9", "+q9"},    {"+p", "+p"},        {"+x", "+x"},
      {"+c", "+c"},        {"Click", "Click"}, {"Arrow", "Arrow"},
  };
  for (const auto& [word, becomes] : rows) EXPECT_EQ(plat::TranslateOption(word), becomes) << word;
}

TEST(TracerBinding, QuotesNamesInsideTheirOptionsAndAddsTheLibraryDirectories) {
  plat::TracerCommand c{"CHESS.POV", "CHESS.tga",
                        "+d13 +ft +w320 +h200 +q9  +p +a.3  +b30  +s1  +e100 "};
  EXPECT_EQ(plat::TracerArgv(c, {"/lib/inc", "/my images"}),
            (V{"povray", "-i\"CHESS.POV\"", "-o\"CHESS.tga\"", "+d13", "+ft", "+w320", "+h200",
               "+q9", "+p", "+a0.3", "+sr1", "+er100", "+L\"/lib/inc\"", "+L\"/my images\""}));
  plat::TracerCommand quoted{"say \"hi\".pov", "say \"hi\".tga", "-dCC"};
  // Empty library directories give no +L word.
  EXPECT_EQ(plat::TracerArgv(quoted, {"", ""}),
            (V{"povray", "-i'say \"hi\".pov'", "-o'say \"hi\".tga'", "-dCC"}));
}

// The first name with both kinds is returned. Different kinds in different names do no harm, since
// each name is quoted by itself.
TEST(TracerBinding, NamesWithBothKindsOfQuoteCannotPass) {
  EXPECT_EQ(plat::UnpassableName({"it's \"x\".pov", "o", ""}, {}), "it's \"x\".pov");
  EXPECT_EQ(plat::UnpassableName({"a.pov", "a.tga", ""}, {"/ok", "/b'\"d"}), "/b'\"d");
  EXPECT_EQ(plat::UnpassableName({"it's.pov", "say \"x\"", ""}, {"a'b"}), std::nullopt);
}

}  // namespace
