// Code page 932 and UTF-8 names through iconv (name_codepage.h).
#include "kernel/name_codepage.h"

#include <iconv.h>

#include <mutex>
#include <vector>

namespace kernel {

namespace {

bool IsAscii(const std::string& s) {
    for (unsigned char ch : s)
        if (ch >= 0x80) return false;
    return true;
}

// One cached descriptor per direction: 0 code page 932 to UTF-8, 1 back.
bool Convert(int nDirection, const std::string& sIn, std::string& sOut) {
    // Pure ASCII has the same bytes in both encodings, so such names return before the lock and
    // need no working iconv.
    if (IsAscii(sIn)) {
        sOut = sIn;
        return true;
    }
    static std::mutex mutex;
    static iconv_t acd[2] = {(iconv_t)-1, (iconv_t)-1};
    // Held to the end, because both the lazy open and the conversion state inside the shared
    // descriptor need one thread at a time.
    std::lock_guard<std::mutex> lock(mutex);
    iconv_t& cd = acd[nDirection];
    // A failed open leaves -1 in the slot, so the next non-ASCII name tries again.
    if (cd == (iconv_t)-1) cd = nDirection == 0 ? iconv_open("UTF-8", "CP932") : iconv_open("CP932", "UTF-8");
    if (cd == (iconv_t)-1) return false;
    // Clears state left by an earlier call that returned midway.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string sCopy = sIn;  // iconv takes a non-const input pointer
    // The worst growth is a one-byte half-width katakana becoming three UTF-8 bytes: 4 bytes in
    // get 20 of room.
    std::vector<char> out(sIn.size() * 3 + 8);
    char* pIn = sCopy.data();
    size_t nIn = sCopy.size();
    char* pOut = out.data();
    size_t nOut = out.size();
    if (iconv(cd, &pIn, &nIn, &pOut, &nOut) == (size_t)-1 || nIn != 0) return false;
    if (iconv(cd, nullptr, nullptr, &pOut, &nOut) == (size_t)-1) return false;
    sOut.assign(out.data(), (size_t)(pOut - out.data()));
    return true;
}

}  // namespace

bool Cp932ToUtf8(const std::string& sIn, std::string& sOut) { return Convert(0, sIn, sOut); }
bool Utf8ToCp932(const std::string& sIn, std::string& sOut) { return Convert(1, sIn, sOut); }

}  // namespace kernel
