// Fuzz target: the quoting of BDF string properties. The first byte chooses
// the output capacity, the rest is the text. The output stays within its
// capacity, every double-quote in it is doubled, and undoing the doubling
// gives a beginning of the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "convert/bdfquote.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
    if (cbData == 0) return 0;
    const size_t cbOut = (size_t)pData[0] + 1;
    const std::string sText(reinterpret_cast<const char*>(pData + 1),
                            strnlen(reinterpret_cast<const char*>(pData + 1), cbData - 1));
    std::unique_ptr<char[]> pOut(new char[cbOut]);
    QuoteBdfString(pOut.get(), cbOut, sText.c_str());
    const size_t n = strnlen(pOut.get(), cbOut);
    if (n >= cbOut) std::abort();
    std::string sUnquoted;
    for (size_t i = 0; i < n; ++i) {
        if (pOut[i] == '"') {
            if (i + 1 >= n || pOut[i + 1] != '"') std::abort();
            ++i;
        }
        sUnquoted += pOut[i];
    }
    if (sText.compare(0, sUnquoted.size(), sUnquoted) != 0) std::abort();
    // Only a lack of room ends the copy early.
    if (sUnquoted.size() < sText.size() && n + 2 < cbOut - 1) std::abort();
    return 0;
}
