// Fuzz target: the resource-script reader on any bytes: it ends, with the
// script or with a syntax error, and never overflows (numbers, nesting).
#include <cstdint>
#include <string>

#include "user/rcscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
    const std::string sText(reinterpret_cast<const char*>(pData), cbData);
    user::RESOURCE_SCRIPT script;
    std::string sError;
    user::ParseResourceScript(sText, script, &sError);
    return 0;
}
