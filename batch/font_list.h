// --list-fonts: the font box's entries as the dialog fills them.
#pragma once
#include <string>

namespace batch {

// Prints the font box's entries, one a line as ListedName writes them. The
// box is the dialog template's alone, filled by the dialog's own code (the
// families enumerated, sorted by the box), so that the list is the dialog's
// without the start of the rest of the dialog. False with a message in
// sError when the box cannot be made, holds no entry (no font installed) or
// standard output takes no list.
bool PrintFontList(std::string& sError);

}  // namespace batch
