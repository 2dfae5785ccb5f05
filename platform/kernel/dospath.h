// DOS paths on a POSIX file system: the mapping between the program's DOS
// paths (drive letters, back-slashes, any case) and native paths.
//
// Drives: c: is the user's home directory ($HOME), z: the root of the file
// system. A path without a drive is relative to the working directory; a
// path that starts with a back-slash but has no drive is on drive z:.
// ".." stops at the root of the drive.
//
// The mapping can be changed in the platform's own settings file
//     ($XDG_CONFIG_HOME or ~/.config)/tobaxil/drives.ini
// section [Drives], one line per drive letter:
//     [Drives]
//     d=/mnt/data
//     c=/srv/fonts        ; replaces the home directory as c:
//     z=                  ; an empty value removes the drive
// A value is an absolute native path or starts with "~/" (the home
// directory); other values are ignored. The file is read at every use, as
// are HOME and XDG_CONFIG_HOME.
//
// Each component of a DOS path is matched without regard to ASCII case
// against what exists (an exact match first), so a lower-case entry reaches
// a mixed-case directory; a component that matches nothing keeps the typed
// name, so a file to be created gets the name as typed. DOS paths are code
// page 932 (Shift-JIS) text, native names UTF-8: names are converted both
// ways (a DOS name that is no valid code page 932 text, or that exists as it
// is, keeps its bytes, so native paths given to fopen still work), and a
// Shift-JIS trail byte 0x5C is not taken for a back-slash.
#pragma once
#include <string>

// The native path of a DOS path. False (sNative untouched) for a null path,
// an unmapped drive letter, or a name that cannot exist on the host (a
// component with a '/' or NUL is impossible, so only the drive can fail).
bool DosToNative(const char* pszDos, std::string& sNative);

// The entry of the native directory sNativeDir that the name sName reaches
// as the last component of a DOS path does: sName itself when it exists,
// else the entry equal to it without regard to ASCII case (the first in
// byte order), else sName. Files named after another file are given their
// names through it, so that one name has one file whatever the case of
// the entries already there.
std::string DosNativeEntry(const std::string& sNativeDir, const std::string& sName);

// The DOS form of a native path (absolute or relative to the working
// directory): the drive whose root holds it most closely, then the rest with
// back-slashes, e.g. "c:\fonts\out". The drive letter is lower case. False
// when no drive holds the path, or a name below the drive's root has no code
// page 932 form (or holds a back-slash); DosAssignDrive of the directory and
// a second call then give the form "<drive>:\".
bool NativeToDos(const std::string& sNative, std::string& sDos);

// Gives a native directory a drive letter of its own for the rest of the
// process (one already mapped exactly there is reused; new ones are taken
// from y: down to d:). Returns the letter, or 0 when none is free.
char DosAssignDrive(const std::string& sNativeDir);

// Forgets the drives given by DosAssignDrive (for tests).
void DosResetAssignedDrives();

// The platform's own settings directory: ($XDG_CONFIG_HOME or
// $HOME/.config)/tobaxil, read at every call; not created.
std::string DosUserConfigDir();

// The user's home directory ($HOME, else the password database, else "/").
std::string DosHomeDir();
