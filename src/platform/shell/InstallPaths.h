#pragma once
// Where the program finds the files it ships with: the resource folder (help pages, the shared
// files that each user's shared folder starts from) and the data folder (the standard label
// sheet catalogue made at build time).
//
// An installed program ("cmake --install build --prefix X") lies in X/bin and finds both below
// X/share/tafelwerk/ ("resources/" and "data/"), relative to its own executable, wherever X is.
// Only when the executable has no such folders beside it (a run from the build tree, or a test
// program) are the folders of the build that BuildPaths.h names used.
#include <QString>

// The folder of the installed program's shared files below the prefix, relative to bin/.
inline constexpr const char* InstalledShareFolder = "../share/tafelwerk";

// The resource folder and the data folder, each without a trailing "/".
QString ResourceFolder();
QString DataFilesFolder();
// True when the running program is an installed one (the share folder exists beside it).
bool IsInstalledProgram();
// The prefix of the installed program (the folder above bin/, canonical); empty for a run from
// the build tree.
QString InstallPrefix();
