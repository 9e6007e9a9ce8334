// The terminal's bytes through the key decoder, cut into reads at places the
// input chooses, and every input that comes of them handed to a form of the
// program and drawn: nothing typed holds a control byte, no mouse report
// lies outside the cells a report can name, no input breaks a form, and the
// frame drawn again where it changed after each read is the frame a whole
// redraw makes.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "about/info.h"
#include "answering_frontend.h"
#include "libpaths/dirpath.h"
#include "panel/ray1.h"
#include "platform/files/text.h"
#include "platform/headless/headless_frontend.h"
#include "platform/screen/dispatch.h"
#include "platform/screen/draw.h"
#include "platform/screen/frames.h"
#include "platform/screen/key_decoder.h"
#include "ray/ray_module.h"
#include "workfiles/filepath.h"
#include "workfiles/filexxx.h"

namespace {

std::string workDir;

void Check(const look::Input& in) {
  if (in.type == look::Input::Type::Mouse && (in.row < 0 || in.col < 0 || in.row > 100000 || in.col > 100000))
    std::abort();
  if (in.type != look::Input::Type::Key || in.key != look::Key::Char) return;
  unsigned char c = static_cast<unsigned char>(in.text[0]);
  if (in.text.empty() || c < 0x20 || c == 0x7F) std::abort();
  if (c >= 0x80 && plat::Utf8SequenceLength(in.text, 0) != in.text.size()) std::abort();
}

// The frame made of the last by drawing again what changed, beside a whole one.
void CheckFrame(look::Frames& frames, plat::Desktop& desktop) {
  const look::Grid& partial = frames.Paint(desktop, nullptr);
  look::Grid whole(desktop.screen.cols, desktop.screen.rows);
  look::DrawDesktop(whole, desktop);
  for (int r = 0; r < whole.Rows(); ++r)
    for (int c = 0; c < whole.Cols(); ++c)
      if (!(partial.At(r, c) == whole.At(r, c)) || partial.Marks(r, c) != whole.Marks(r, c)) std::abort();
  if (partial.cursor.visible != whole.cursor.visible) std::abort();
  if (whole.cursor.visible && (partial.cursor.row != whole.cursor.row || partial.cursor.col != whole.cursor.col))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/orvalent-fuzz-XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
  workDir = dir;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static AnsweringFrontend frontend;
  if (size < 2) return 0;
  plat::UseFrontend(frontend);
  headless::ResetDesktop();
  RAY::ResetShared();
  RAY::Img_Path = workDir;
  RAY::Edit_File = "SCENE.POV";
  plat::Form* forms[] = {&panel::Ray1(), &libpaths::Dirpath(), &workfiles::Filepath(),
                         &workfiles::Filexxx(), &about::Info()};
  forms[data[0] % 5]->Show();
  // The first byte also says where reads end: every so many bytes.
  size_t read = 1 + data[1] % 16;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  look::KeyDecoder decoder(data[0] & 0x80);
  plat::Desktop& desktop = plat::TheDesktop();
  look::Frames frames;
  CheckFrame(frames, desktop);
  auto handle = [&](const std::vector<look::Input>& inputs) {
    for (const look::Input& in : inputs) {
      Check(in);
      if (!desktop.ended) look::Dispatch(desktop, in);
    }
    CheckFrame(frames, desktop);
  };
  for (size_t at = 0; at < bytes.size(); at += read) handle(decoder.Feed(bytes.substr(at, read)));
  handle(decoder.Timeout());
  return 0;
}
