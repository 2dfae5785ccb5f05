// The progress display of a conversion run on a terminal: the file being
// written and the glyphs done of its total, on standard error.
#pragma once

namespace batch {

// Starts showing progress when standard error is a terminal (and bOn): it
// hooks itself into the host's polls, which the message loop makes between
// the run's steps. Call after the host is installed.
void StartProgress(bool bOn);
// Ends the display: the last file's full count when the run completed.
void EndProgress(bool bCompleted);

}  // namespace batch
