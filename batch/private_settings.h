// A throwaway settings file for the batch run, so that the dialog's own
// settings file is neither read nor written.
#pragma once
#include <string>

namespace batch {

// Points the settings functions at an empty file in a new temporary
// directory: the configuration directory (XDG_CONFIG_HOME) of this process
// moves there, with a copy of the user's drive mapping (drives.ini), and an
// empty per-user copy of the settings file is put in it, which the profile
// functions then use for every read and write. False with a reason when
// the directory cannot be made.
bool UsePrivateSettings(std::string& sError);
// Removes the temporary directory and everything in it.
void RemovePrivateSettings();

}  // namespace batch
