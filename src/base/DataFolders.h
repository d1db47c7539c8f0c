#pragma once
// The folders of the user's data root that the editor, the data sources and the backup share.
//
// The data root is the folder the user chose for his data (OptRootPath); below it lie "Daten/"
// (data-source files and cassette files), "Bilder/" (pictures), "Grafik/" (metafiles) and
// "Layouts/" (layout documents). The main window sets the root at start and whenever the user
// chooses another one; the data sources read the folders. Every folder ends with "/"; all are
// empty until a root has been set.
#include <QString>

#include <functional>

extern QString DataRootFolder; // the data root
extern QString DataFolder;     // DataRootFolder + "Daten/"
extern QString PicturesFolder; // DataRootFolder + "Bilder/"
extern QString GraphicsFolder; // DataRootFolder + "Grafik/"
extern QString LayoutsFolder;  // DataRootFolder + "Layouts/"
// The data folder of the sibling greeting card designer; empty when it is not installed. Set by
// the main window at start.
extern QString GrusswerkDataFolder;
// The folder cassette files are read from and written into: the data folder, or the video cover
// designer's data folder when the user shares it. Set by the main window at start and by the
// cassette file chooser.
extern QString CassetteFolder;

// Makes the root current and computes its four folders (a root without a final delimiter gets
// "/"; "\" becomes "/"). An empty root empties them all.
void SetDataRootFolder(const QString& root);

// The data folders at program start. The sibling greeting designer's data folder is looked up;
// the four folders follow the root of the options ("RootPath"). When the root, the data folder
// or the layouts folder does not exist, chooseRoot (the data folder dialog) may change the root;
// when it answers true the root is stored in the options (false: the proposed root is used for
// this run only). The four folders are created with all missing parents.
// The cassette folder is the video cover designer's data folder when the option "AltDataPath"
// is on and that folder is known, else the data folder. False when a folder could not be
// created (the folders are set all the same).
bool CheckDataFolders(const std::function<bool(QString& root)>& chooseRoot);
