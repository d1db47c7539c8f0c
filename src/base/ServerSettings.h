#pragma once
// The addresses of the maker's servers, options of the section "Server" of the options file:
//   "Update"   the folder of the update files (ends with "/")
//   "Skript"   the address of the server script that answers requests
//   "Galerie"  the folder of the picture gallery (ends with "/")
//   "GalerieSchluessel"  the pass phrase of the gallery's picture containers
//   "Support"  the support address shown in messages
// Every setting is empty by default: with no address set, the functions that need the server
// say so instead of going online. Only http and https addresses count.
#include <QString>

// The setting as stored (trimmed).
QString ServerSetting(const QString& name);
void SetServerSetting(const QString& name, const QString& value);
// The address setting when it is a valid http or https address; empty otherwise. Folder
// addresses get a trailing "/".
QString ServerAddress(const QString& name, bool folder);

// The message shown when an online function has no server address.
QString OnlineUnavailableText();
// Shows that message.
void ShowOnlineUnavailable();
