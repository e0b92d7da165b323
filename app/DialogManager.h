#pragma once
// Builds a module's dialog from its resource, keeps every control's state and
// sends the module's dialog procedure the messages a window system would.

class DialogManager {
 public:
  DialogManager() = default;
};
