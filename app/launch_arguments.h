// What the command line names for opening at launch: a path (made absolute against the
// working folder) or a file: URL (its percent-encoded path), as a desktop file's %F gives.
#pragma once

struct OvString;

// A new string with the absolute path (ovDelete), or null for an empty argument and for a
// URL that names no local file.
OvString* appNewLaunchPath(const char* argument);
