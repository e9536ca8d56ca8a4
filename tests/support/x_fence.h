// A fence in the X server's stream of events to this program: everything that the server
// did before the fence (another client's input through xdotool, a window manager's answer)
// has reached Qt once the fence has. A property of a small unmapped window of the fence's
// own, made on Qt's connection, is changed; its notification comes after every event the
// server sent to the program before it.
#pragma once
#include <string>

namespace vexotest {

// Sets the fence and handles Qt's events until it comes back, then once more so that the
// events before it are delivered; false (with the reason in `why`) when it never came
// within the program patience or there is no X connection.
bool passXFence(std::string* why = nullptr);

} // namespace vexotest
