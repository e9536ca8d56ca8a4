// The application's notifier topic: application-wide changes that views and panels
// follow. Its messages are sent with the application's interface record as sender.
#pragma once
#include <cstdint>

struct App;

enum AppMessage : uint64_t {
    APP_MESSAGE_GRAPHICS_ENGINE = 0, // the graphics engine changed
    APP_MESSAGE_PALETTE_LOOK = 1,    // palette appearance or size changed
    APP_MESSAGE_CANVAS_LOOK = 2,     // ruler size, grid opacity or page layout changed
    APP_MESSAGE_LANGUAGE = 3,        // interface language changed
    APP_MESSAGE_ACTIVE_VIEW = 4,     // active document view changed; sender: the new view
    APP_MESSAGE_SCREENS = 5,         // screen parameters changed; no sender
    APP_MESSAGE_COUNT = 6,
};

// The topic id, registered with the current notifier on first use; 0 while there is no
// notifier.
uint64_t appTopic();

// The App that application messages name as sender; null until the App is made and after
// it is destroyed. The App's creation and destruction set it.
App* appTopicSender();
void appTopicSetSender(App* app);
