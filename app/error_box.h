#pragma once

#include <string_view>

namespace app {

// Shows an error to the user: a modal critical message box with the
// application's title as caption, one OK button and the message, plus a full
// stop when its last character sorts after ".". Returns when it is closed.
void ShowErrorBox(std::string_view message);

}  // namespace app
