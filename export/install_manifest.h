// install_manifest.h: the record an install keeps of what it made, in its
// font folder's .tobaxil-created. Uninstalling removes a file only when the
// record names it (a plain name in the folder or its otb/ folder) and its
// content still has the recorded digest, and a folder only when the record
// says the install made it; the reader here keeps only lines of that form.
#pragma once
#include <string>
#include <vector>

namespace fontexport {

struct INSTALLED_FILE {
    std::string sName;    // the run's base name; "" for the folder's own files (fonts.dir, the rule)
    std::string sPath;    // relative to the font folder: "NAME.a18.pcf.gz", "otb/NAME.u18.otb"
    std::string sSha256;  // of the content, 64 lower-case hexadecimal digits
};

struct INSTALL_MANIFEST {
    std::vector<INSTALLED_FILE> aFiles;
    std::vector<std::string> aDirs;  // absolute folders the install made, as they were noted
};

// A path of the font folder's tree: a name, or "otb/" and a name; the name
// has no slash, no white space or control character and is not "." or "..".
bool IsFolderPath(const std::string& sPath);

// A base name a run can have: no slash, dot, white space or control
// character (the files are NAME.a18 and so on).
bool IsRunName(const std::string& sName);

// Reads the text of a manifest. Lines that are not a well-formed record (a
// path outside the tree, a digest that is not one, an unknown word, a
// relative folder or one with "." or ".." in it) are dropped.
INSTALL_MANIFEST ParseManifest(const std::string& sText);

// The text of a manifest, which ParseManifest reads back to the same.
std::string ManifestText(const INSTALL_MANIFEST& m);

}  // namespace fontexport
