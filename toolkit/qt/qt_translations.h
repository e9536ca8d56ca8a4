// Qt's own texts (dialog buttons, file dialog labels) in the program's interface language.
#pragma once

// Loads Qt's translation for the translator's most preferred language when it changed since
// the last call; cheap otherwise. Run before every alert and file panel.
void ovQtFollowInterfaceLanguage();
