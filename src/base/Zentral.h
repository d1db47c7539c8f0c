#pragma once
// Process-wide values of the program's central start.

// The layout versions the program writes.
extern int ProgMajorVersion; // 19
extern int ProgMinorVersion; // 27

// The versions of the data being read; every record reader chooses the layout of its record by
// them. The layout document reader sets them from the file header; undo restore and clipboard
// paste set them to the program's own. Nothing resets them after a read. 0 until set.
extern int ReadMajorVersion;
extern int ReadMinorVersion;

// Sets the versions being read to the program's own (for data the program wrote itself in this
// run: undo snapshots, the field clipboard).
void UseProgramReadVersions();
