// TEMPORARY until the platform shows file panels: every panel counts as cancelled, so no
// path is ever chosen. Remove this file when the platform layer defines ovRunFilePanel.
#include "toolkit/file_panel.h"

bool ovRunFilePanel(bool, const char*, const char*, OvFilePanelCallback, void*) {
    return false;
}
