/*
 * Keeps a pointer to the front end, which must be set before it is asked for, and the one
 * clipboard.
 */
#include "platform/forms/frontend.h"

#include <stdexcept>

namespace plat {

namespace {
Frontend* current = nullptr;
}

void UseFrontend(Frontend& frontend) { current = &frontend; }

Frontend& TheFrontend() {
  if (!current) throw std::logic_error("no front end in use");
  return *current;
}

Clipboard& TheClipboard() {
  static Clipboard clipboard;
  return clipboard;
}

}  // namespace plat
