// Where a settings file is read and written, and how it is written.
//
// A settings file named by a DOS path lives at its mapped native path. When
// that file's directory holds an installed program (the install marker,
// ProfileInstallMarker, exists relative to it) or is not writable, it is
// written to a per-user copy, ($XDG_CONFIG_HOME or ~/.config)/tobaxil/<file name>,
// which starts from the installed file's content; while the directory stays
// so, reads prefer that copy when it exists. A writable directory without
// the marker always uses its own file, so a build or unpacked copy in a
// writable place never shares the per-user copy of an installed one. Every write replaces the whole file
// through a temporary file in the same directory and a rename, so a crash
// never leaves it half written.
#pragma once
#include <string>

namespace kernel {

// Where a settings file is read and written, found once for a read and the
// write that follows it.
struct ProfileLocation {
    std::string sNative;     // the file at the DOS path's native path
    std::string sUserCopy;   // its per-user copy
    bool bUserCopy = false;  // the directory sends reads and writes to the copy
};
// False for a DOS path that names no native file.
bool ProfileLocate(const char* pszDosFile, ProfileLocation& loc);

// The text of the settings file; false when neither copy can be read.
bool ProfileReadFile(const ProfileLocation& loc, std::string& sText);

// Replaces the settings file's text (see above). False when it cannot be
// written anywhere; errno tells why.
bool ProfileWriteFile(const ProfileLocation& loc, const std::string& sText);

// The install marker's path relative to the installed program's directory
// ("../share/tobaxil/installed" for the usual layout).
const char* ProfileInstallMarker();

// Writes the whole of sText to sNativePath through the one writer of files
// (crt/replacement_file.h): a link of the name is replaced, a FIFO or
// device refused. False on any failure (the old file, if any, is then
// unchanged and the temporary file removed).
bool WriteFileAtomically(const std::string& sNativePath, const std::string& sText);

// Settings files in this native directory are treated as read-only, as in a
// directory without write permission (which root does not notice): reads
// and writes go to the per-user copy. The batch front end uses it so that
// it never touches the dialog's settings file; tests use it as root. Empty
// turns it off.
void ProfileTreatDirAsReadOnly(const std::string& sNativeDir);

// Settings files under this native directory are written without syncing
// them to the disk: the batch front end's private directory, which is
// removed when the process ends, so a crash cannot leave a file there worth
// keeping. Empty turns it off.
void ProfileSkipSyncUnder(const std::string& sNativeDir);

}  // namespace kernel
