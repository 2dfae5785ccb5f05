// Reading a whole file that must be a regular file: a FIFO, a device or a
// directory of that name is refused at once instead of blocking in open().
#pragma once
#include <string>

namespace kernel {

// False (errno set, sText untouched) when the path cannot be opened or is
// not a regular file.
bool ReadRegularFile(const std::string& sPath, std::string& sText);

}  // namespace kernel
