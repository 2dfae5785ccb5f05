// The output directory of the command line, in the form the dialog takes.
#pragma once
#include <string>

namespace batch {

// The native directory that --output-dir names: "~" and "~user" as a shell
// expands them, a DOS path of the dialog ("c:\fonts\bdf", lower case as
// the dialog's entry makes it) through its drive mapping, anything else as
// it is. False with a reason for an unknown user or an unmapped drive.
bool ResolveOutputDir(const std::string& sTyped, std::string& sNative, std::string& sError);

// The DOS form of a native directory through the platform's drive mapping
// (c: the home directory, z: the root, drives.ini). When that form holds a
// character the dialog's directory entry refuses (a blank, a capital or
// non-ASCII letter is kept by the file system but not by the entry) or is
// too long, the directory gets a drive letter of its own for this run.
// False with a reason when neither works.
bool NativeToDosDirectory(const std::string& sNative, std::string& sDos, std::string& sError);

}  // namespace batch
