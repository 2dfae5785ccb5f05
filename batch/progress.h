// The progress display of a conversion run on a terminal: the file being
// written and the glyphs done of its total, on standard error.
#pragma once
#include <functional>
#include <string>

namespace batch {

// Starts showing progress when standard error is a terminal (and bOn): it
// hooks itself into the host's polls, which the message loop makes between
// the run's steps. Call after the host is installed.
// nameOf gives the name to show for the dialog's DOS path of a file.
void StartProgress(bool bOn, std::function<std::string(const std::string&)> nameOf);
// Ends the display: the last file's full count when the run completed.
void EndProgress(bool bCompleted);

}  // namespace batch
