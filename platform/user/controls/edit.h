// What the combo box asks of its edit field beyond the messages.
#pragma once
#include "win16.h"

namespace user::controls {

// The identifier of the edit field inside a drop-down combo box.
constexpr int kComboEditId = 1001;

}  // namespace user::controls
