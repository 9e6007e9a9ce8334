// Keys and mouse reports turned into acts on the controls of the shown forms.
#pragma once
#include "platform/forms.h"
#include "platform/screen/input.h"

namespace look {

void Dispatch(plat::Desktop& desktop, const Input& in);

}  // namespace look
