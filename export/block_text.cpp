// block_text.cpp: text appended in blocks (block_text.h).
#include "export/block_text.h"

#include <algorithm>

namespace fontexport {

void BlockText::Append(const char* pch, size_t cb) {
    m_cb += cb;
    while (cb > 0) {
        // Reached only while bytes remain, so appending nothing opens no block.
        if (m_aBlock.empty() || m_aBlock.back().size() == kBlock) {
            m_aBlock.emplace_back();
            m_aBlock.back().reserve(kBlock);
        }
        std::string& s = m_aBlock.back();
        // With 10 bytes free and cb at 25, 10 go here and the other 15 into a new block.
        const size_t n = std::min(cb, kBlock - s.size());
        s.append(pch, n);
        pch += n;
        cb -= n;
    }
}

std::string BlockText::Joined() const {
    std::string s;
    s.reserve(m_cb);
    for (const std::string& block : m_aBlock) s += block;
    return s;
}

}  // namespace fontexport
