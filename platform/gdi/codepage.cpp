// The single-byte character sets through KERNEL's code page tables.
#include "gdi/codepage.h"
#include "kernel/codepage.h"
#include "win16.h"

namespace gdi {

bool DecodeByte(uint8_t nCharSet, uint8_t b, uint32_t& u) {
    switch (nCharSet) {
    case SYMBOL_CHARSET: u = 0xF000u + b; return true;
    case SHIFTJIS_CHARSET: return kernel::CodePageByteToUnicode(932, b, u);
    case OEM_CHARSET: return kernel::CodePageByteToUnicode(437, b, u);
    default: return kernel::CodePageByteToUnicode(1252, b, u);
    }
}

}  // namespace gdi
