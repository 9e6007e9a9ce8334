#include "platform/terminal/input_reader.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/terminal/capabilities.h"
#include "platform/terminal/locale_text.h"
#include "platform/terminal/signals.h"

namespace terminal {

namespace {

struct NamedKey {
  const char* cap;
  look::Key key;
  bool shift;
};
constexpr NamedKey kNamedKeys[] = {
    {"kcuu1", look::Key::Up, false},      {"kcud1", look::Key::Down, false},
    {"kcub1", look::Key::Left, false},    {"kcuf1", look::Key::Right, false},
    {"khome", look::Key::Home, false},    {"kend", look::Key::End, false},
    {"kpp", look::Key::PageUp, false},    {"knp", look::Key::PageDown, false},
    {"kdch1", look::Key::Delete, false},  {"kcbt", look::Key::BackTab, false},
    {"kent", look::Key::Enter, false},    {"kf1", look::Key::Help, false},
    {"kf4", look::Key::OpenList, false},  {"kDN3", look::Key::OpenList, false},
    {"kri", look::Key::Up, true},         {"kind", look::Key::Down, true},
    {"kLFT", look::Key::Left, true},      {"kRIT", look::Key::Right, true},
    {"kHOM", look::Key::Home, true},      {"kEND", look::Key::End, true},
    {"kPRV", look::Key::PageUp, true},    {"kNXT", look::Key::PageDown, true},
};

// Enough for all that the terminal's line discipline holds at once: a read
// that fills it may have left more behind.
constexpr size_t kReadSize = 4096;
constexpr size_t kMostAtOnce = 1u << 16;

// Everything that arrived together, so that a burst of keys is handled
// before the next frame is drawn. A read that does not fill its buffer has
// taken all there was.
std::string ReadWaiting() {
  std::string bytes;
  char buf[kReadSize];
  for (;;) {
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    // The terminal has gone: as when it hangs up.
    if (n <= 0) raise(SIGHUP);
    bytes.append(buf, static_cast<size_t>(n));
    if (static_cast<size_t>(n) < sizeof buf || bytes.size() >= kMostAtOnce) break;
    pollfd more = {STDIN_FILENO, POLLIN, 0};
    if (poll(&more, 1, 0) <= 0) break;
  }
  return bytes;
}

}  // namespace

InputReader::InputReader(bool utf8) : decoder_(utf8, LocaleByte) {}

void InputReader::AddNamedKeys() {
  for (const NamedKey& k : kNamedKeys)
    if (const char* seq = Capability(k.cap)) decoder_.AddSequence(seq, look::Input::Press(k.key, k.shift));
}

std::optional<std::vector<look::Input>> InputReader::Read(int timeoutMs) {
  if (!typedMeanwhile_.empty()) return std::exchange(typedMeanwhile_, {});
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {SignalDescriptor(), POLLIN, 0}};
    int decoderWait = decoder_.WaitMs(), wait = decoderWait;
    if (timeoutMs >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      int leftMs = static_cast<int>(std::max<long>(0, static_cast<long>(left.count())));
      if (wait < 0 || leftMs < wait) wait = leftMs;
    }
    int ready = poll(fds, 2, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      raise(SIGHUP);
    }
    if (ready == 0) {
      // A sequence begun is finished only once its own wait is over.
      if (wait == decoderWait) {
        std::vector<look::Input> late = decoder_.Timeout();
        if (!late.empty()) return late;
      }
      if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) return std::vector<look::Input>{};
      continue;
    }
    if (fds[1].revents & POLLIN) return std::nullopt;
    if (!fds[0].revents) continue;
    std::vector<look::Input> inputs = decoder_.Feed(ReadWaiting());
    if (!inputs.empty()) return inputs;
  }
}

}  // namespace terminal
