// TEMPORARY until alerts are shown on the platform: nobody sees the alert, so it answers as
// a user who changes nothing would, with the last button. Remove this file when the
// platform layer defines these functions.
#include "toolkit/alerts.h"

void ovPresentAlertBox(int32_t, const char*, const char*) {}

int32_t ovPresentChoiceAlert(const char*, const char*, const char*, const char*,
                             const char* third) {
    return third ? 2 : 1;
}
