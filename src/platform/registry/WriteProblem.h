#pragma once
// Settings files that cannot be written (a folder that is not writable, a full disk) must not
// stop the program. The failure is reported once per folder and run; the caller goes on.
#include <QString>

#include <functional>

namespace WriteProblem {

// The German message for a file that could not be written.
QString MessageFor(const QString& fileName);

// Reports that the file could not be written, once per folder and run. The handler set with
// SetHandler shows the message; without one it goes to the log output.
void Report(const QString& fileName);

// The handler that shows a message (the program sets one that opens a message box).
void SetHandler(std::function<void(const QString& message)> handler);

// Forgets which folders were reported (for a new run in tests).
void ResetReported();

} // namespace WriteProblem
