#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/captured_run.h"
#include "platform/process/command.h"
#include "platform/scene/scene_words.h"
#include "support/temp_dir.h"
#include "tracer/tracer_errors.h"

namespace {

TEST(SceneWords, ThePovrayWordsAreFoundAndNothingElse) {
  struct Case { const char* word; bool keyword, directive; };
  const Case cases[] = {
      {"aa_level", true, false},      {"z", true, false},           {"sphere", true, false},
      {"hollow", true, false},        {"hypercomplex", true, false}, {"rgbft", true, false},
      {"height_field", true, false},  {"mesh_camera", true, false}, {"degrees", true, false},
      {"subsurface", true, false},    {"translucency", true, false}, {"version", true, true},
      {"declare", true, true},        {"while", true, true},        {"include", true, true},
      {"image_width", false, false},  {"frame_number", false, false}, {"clock_delta", false, false},
      {"Sphere", false, false},       {"spheres", false, false},    {"sphere_", false, false},
      {"", false, false},             {"#declare", false, false},   {"Declare", false, false},
      {"aa_leve", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::IsSceneKeyword(c.word), c.keyword) << c.word;
    EXPECT_EQ(plat::IsSceneDirective(c.word), c.directive) << c.word;
  }
}

// The scanner looks a word up only where it begins with a small letter.
TEST(SceneWords, TheTableIsSortedAndEachWordBeginsWithASmallLetter) {
  std::vector<std::string_view> words = plat::SceneKeywords();
  EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
  EXPECT_EQ(std::adjacent_find(words.begin(), words.end()), words.end());
  for (std::string_view w : words) EXPECT_TRUE(w[0] >= 'a' && w[0] <= 'z') << w;
}

// Every word of a binary: each run of name bytes and each of its tails, as
// the linker keeps a string that ends another only inside the longer one.
// povray reads no name of 256 bytes or more.
std::set<std::string> NamesIn(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto nameByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::set<std::string> names;
  for (size_t at = 0; at < bytes.size();) {
    if (!nameByte(bytes[at])) { ++at; continue; }
    size_t end = at;
    while (end < bytes.size() && nameByte(bytes[end])) ++end;
    for (size_t k = at; k < end; ++k)
      if (!std::isdigit(static_cast<unsigned char>(bytes[k])) && end - k < 256) names.insert(bytes.substr(k, end - k));
    at = end;
  }
  return names;
}

// Runs every job on a few threads at once: povray spends most of a small
// run asleep.
void RunAll(size_t jobs, const std::function<void(size_t)>& job) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 16; ++t)
    threads.emplace_back([&] {
      for (size_t k; (k = next++) < jobs;) job(k);
    });
  for (std::thread& t : threads) t.join();
}

plat::CapturedRun Parse(const std::string& scene) {
  return plat::RunCaptured({"povray", "-i" + scene, "-d", "-f", "+w1", "+h1"}, 300);
}

// The installed povray refuses every word of the table as a declared name,
// and declares every other name its binary holds: the words it knows that
// a scene may declare again (image_width, clock_delta) among them.
TEST(SceneWords, TheTableIsTheInstalledPovraysReservedWords) {
  std::string povray = plat::FindOnPath("povray");
  ASSERT_FALSE(povray.empty()) << "povray is not on PATH";
  testing_support::TempDir dir;
  const std::vector<std::string_view> table = plat::SceneKeywords();
  const std::set<std::string> names = NamesIn(povray);
  for (const char* known : {"sphere", "image_width", "image_height", "frame_number", "clock_delta"})
    ASSERT_EQ(names.count(known), 1u) << known;
  std::vector<std::string> others;
  for (const std::string& name : names)
    if (!plat::IsSceneKeyword(name)) others.push_back(name);

  constexpr const char* kRefusal = "Parse Error: Expected 'undeclared identifier'";
  constexpr size_t kPerFile = 2000;
  const size_t files = (others.size() + kPerFile - 1) / kPerFile;
  std::vector<std::string> faults(table.size() + files);
  RunAll(faults.size(), [&](size_t k) {
    const std::string scene = "w" + std::to_string(k) + ".pov";
    if (k < table.size()) {
      const std::string word(table[k]);
      dir.Write(scene, "#declare " + word + " = 1;\n");
      plat::CapturedRun run = Parse(scene);
      auto error = plat::FirstTracerError(run.out + run.err);
      if (!error) faults[k] = word + " is declared";
      else if (error->line != 1 || error->message.find(kRefusal) == std::string::npos)
        faults[k] = word + " fails otherwise: " + error->message;
      return;
    }
    const size_t from = (k - table.size()) * kPerFile, to = std::min(from + kPerFile, others.size());
    std::string declarations;
    for (size_t w = from; w < to; ++w) declarations += "#declare " + others[w] + " = 1;\n";
    dir.Write(scene, declarations);
    plat::CapturedRun run = Parse(scene);
    if (run.Succeeded()) return;
    auto error = plat::FirstTracerError(run.out + run.err);
    faults[k] = error && error->line >= 1 && from + static_cast<size_t>(error->line) <= to
                    ? others[from + static_cast<size_t>(error->line) - 1] + " is refused: " + error->message
                    : "the names from " + others[from] + " fail: " + plat::CapturedComplaint(run, "povray");
  });
  for (const std::string& fault : faults)
    if (!fault.empty()) ADD_FAILURE() << fault;
}

}  // namespace
