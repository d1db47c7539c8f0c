#pragma once
// The user's and the system's known folders, found through the XDG folders of the desktop.
//
//   CSIDL_PERSONAL        the documents folder (XDG_DOCUMENTS_DIR)
//   CSIDL_LOCAL_APPDATA   the per-user data folder (XDG_DATA_HOME, ~/.local/share)
//   CSIDL_APPDATA         the per-user configuration folder (XDG_CONFIG_HOME, ~/.config),
//                         the settings that would roam with the user
//   CSIDL_COMMON_APPDATA  data shared by the program's users; on this system every user keeps
//                         it writable in the per-user data folder (XDG_DATA_HOME)
#include <QString>

enum TKnownFolder {
    CSIDL_PERSONAL,
    CSIDL_LOCAL_APPDATA,
    CSIDL_APPDATA,
    CSIDL_COMMON_APPDATA,
};

// The folder with a trailing "/", not created; empty when the system cannot give it.
QString KnownFolderPath(TKnownFolder folder);
