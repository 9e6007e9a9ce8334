/*
 * Plays the user's part for the forms: boxes, failed runs and picture shows take their answers
 * from queues filled beforehand, and what was asked or shown goes into public records. Drawing and
 * input work on the one shared desktop, so a reset of that desktop also reaches the front end's
 * screen size. A message or input box that finds its queue empty throws std::logic_error, after it
 * has been recorded.
 */
#include "platform/headless/headless_frontend.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/forms/forms.h"
#include "platform/screen/dispatch.h"
#include "platform/screen/draw.h"
#include "platform/screen/message_box.h"
#include "platform/screen/picture_steps.h"

namespace headless {

// size is a reference into the desktop, so the assignment in the body resets the desktop's own
// screen and not a copy.
HeadlessFrontend::HeadlessFrontend() : size(plat::TheDesktop().screen) {
  size = plat::ScreenSize{};
  plat::UseFrontend(*this);
}

HeadlessFrontend::~HeadlessFrontend() { ResetDesktop(); }

int HeadlessFrontend::MessageBox(const std::string& text, int style, const std::string& title) {
  boxes.push_back({text, style, title, beepPending_});
  beepPending_ = false;
  if (answers_.empty()) throw std::logic_error("unexpected message box: " + title + ": " + text);
  int result = answers_.front();
  answers_.pop_front();
  return result;
}

bool HeadlessFrontend::MessageBoxShowsAll(const std::string& text) const {
  return look::MessageBoxView(text, plat::kOkOnly, "").ShowsAll(size.cols, size.rows);
}

std::string HeadlessFrontend::InputBox(const std::string& prompt, const std::string& title) {
  inputBoxes.push_back({prompt, title});
  if (typed_.empty()) throw std::logic_error("unexpected input box: " + title + ": " + prompt);
  std::string answer = typed_.front();
  typed_.pop_front();
  return answer;
}

plat::ChildRunEnd HeadlessFrontend::RunChild(const plat::ChildRun& run) {
  RunRecord record{run.argv, run.banner, {}, {}, plat::TheDesktop().shown.size(),
                   run.newBatch, run.stopsRest, run.progressRow};
  record.result = plat::RunProgram(run.argv);
  if (run.ended) run.ended(record.result);
  // A queued stop is used up only by a run that failed, has a failureNote and sets stopsRest;
  // after other runs it stays queued.
  if (record.result.Failed() && run.failureNote) {
    record.failureNote = run.failureNote(record.result);
    if (run.stopsRest && !stops_.empty()) {
      record.restStopped = stops_.front();
      stops_.pop_front();
    }
  }
  plat::TheDesktop().repaintAll = true;
  runs.push_back(record);
  return {record.result, record.restStopped};
}

void HeadlessFrontend::ShowPictures(plat::PictureShow& show) {
  look::PictureSteps steps(show.Count());
  shows.emplace_back();
  // Draws before looking for a key, so even an empty queue leaves one picture, and two keys that
  // both go on leave three. Keys behind the one that ends the show stay queued.
  for (;;) {
    shows.back().push_back(show.Draw(steps.Index(), size.cols, size.rows, pictureKind));
    if (pictureKeys_.empty()) break;
    look::Input in = pictureKeys_.front();
    pictureKeys_.pop_front();
    if (!steps.Take(in, show)) break;
  }
  plat::TheDesktop().repaintAll = true;
}

void HeadlessFrontend::Send(const look::Input& in) { look::Dispatch(plat::TheDesktop(), in); }

look::Grid HeadlessFrontend::Draw() const {
  look::Grid grid(size.cols, size.rows);
  look::DrawDesktop(grid, plat::TheDesktop());
  return grid;
}

void ResetDesktop() {
  plat::Desktop& d = plat::TheDesktop();
  for (plat::Form* form : plat::Form::All()) form->Unload();
  d = plat::Desktop::Initial();
  plat::TheClipboard().SetText("");
}

bool HeadlessFrontend::WaitForInterrupt(int ms) {
  // The count and the frame are stored before onWait is called, so the callback can look at both.
  ++waits;
  lastWaitFrame = Draw();
  if (onWait) return onWait();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return false;
}

}  // namespace headless
