// block_text.h: text appended in blocks of a fixed size, so that growing it
// never copies what is already there. A run's file reaches tens of
// megabytes; a string doubling its capacity copied all of it in one step
// of the run, a stall of the dialog's loop that grew with the file.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace fontexport {

class BlockText {
public:
    void Append(const char* pch, size_t cb);
    bool Empty() const { return m_cb == 0; }
    size_t Size() const { return m_cb; }
    // The whole text in one string (a copy: made once, when it is read).
    std::string Joined() const;

private:
    static constexpr size_t kBlock = 1 << 20;
    std::vector<std::string> m_aBlock;  // each reserved to kBlock, never beyond
    size_t m_cb = 0;
};

}  // namespace fontexport
