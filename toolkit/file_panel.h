// The modal open and save panels. The chosen paths reach the caller through a callback that
// runs while the panel still holds them. Implemented in toolkit/qt/; without an application
// object every panel counts as cancelled.
#pragma once
#include <cstdint>

// What the callback receives; the paths belong to the panel and live during the callback.
struct OvFilePanelResult {
    void** paths;                    // UTF-8 texts, NUL-terminated
    uint64_t count;                  // number of paths
    uint64_t elementSize;            // 8
    void (*freePaths)(void** paths); // called by the panel after the callback
};

// Only called when the user confirmed (perform true); returns the caller's success.
typedef bool (*OvFilePanelCallback)(bool perform, const OvFilePanelResult* result, void* data);

// open: an open panel with multiple selection; else a save panel preset with the file name
// and restricted to the extension. Cancelling gives false without calling the callback;
// otherwise the callback's result.
bool ovRunFilePanel(bool open, const char* fileName, const char* extension,
                    OvFilePanelCallback callback, void* data);
