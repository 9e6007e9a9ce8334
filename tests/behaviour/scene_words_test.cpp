/*
 * Looks up a table of words as scene keywords and as directives, and expects only whole words in
 * their exact case to be found.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene_words.h"

namespace {

TEST(SceneWords, ThePovrayWordsAreFoundAndNothingElse) {
  struct Case { const char* word; bool keyword, directive; };
  // The misses lie close to hits: a letter short, a letter more, another case, the # left on, and
  // the empty word.
  const Case cases[] = {
      {"aa_level", true, false},  {"z", true, false},          {"sphere", true, false},
      {"hollow", true, false},    {"hypercomplex", true, false}, {"rgbft", true, false},
      {"declare", false, true},   {"while", false, true},      {"break", false, true},
      {"write", false, true},     {"include", false, true},    {"Sphere", false, false},
      {"spheres", false, false},  {"sphere_", false, false},   {"", false, false},
      {"#declare", false, false}, {"Declare", false, false},   {"aa_leve", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::IsSceneKeyword(c.word), c.keyword) << c.word;
    EXPECT_EQ(plat::IsSceneDirective(c.word), c.directive) << c.word;
  }
}

}  // namespace
