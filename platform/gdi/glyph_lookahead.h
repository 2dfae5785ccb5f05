// Look-ahead rendering: glyphs that a conversion run is about to draw are
// rendered on worker threads, in the order the run takes them, while the run
// writes what it has. A glyph no worker has started is rendered by the run
// itself, and the worker skips it; the run waits only for a glyph a worker
// is rendering at that moment, and at most a few milliseconds.
#pragma once
#include "gdi/glyph_render.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace gdi {

// The run order of a font's codes as one line of ordinals: single bytes
// 0 to 255, then the JIS X 0208 pairs (as Shift-JIS codes) row by row.
constexpr int kRunOrdinals = 256 + 94 * 94;
// The ordinal of a code; -1 for a pair outside JIS X 0208.
int RunOrdinal(uint16_t nCode);
uint16_t CodeOfRunOrdinal(int nOrdinal);

// Glyphs ahead of the run that a worker leaves to it: the run reaches them
// before a worker could render them.
constexpr int kLookAheadRunLead = 8;

// Worker threads a look-ahead may use: the processors of the CPU affinity
// mask less the one the run takes (0: no look-ahead), unless set.
int LookAheadWorkers();
// Sets the count (tests, benchmarks); -1 gives back the affinity's.
void SetLookAheadWorkers(int nWorkers);
// Glyphs that runs took from workers so far in the process.
long LookAheadGlyphsTaken();

class LookAhead {
public:
    explicit LookAhead(const GlyphRecipe& recipe);
    // Workers still busy with this font's glyphs drop them; nothing waits.
    ~LookAhead();
    LookAhead(const LookAhead&) = delete;
    LookAhead& operator=(const LookAhead&) = delete;

    // Hands batches of codes (ordinal, glyph index) to the workers, in run
    // order.
    void Request(std::vector<std::vector<std::pair<int, uint32_t>>> aBatches);
    // The glyph of an ordinal when a worker has made it: moved out with its
    // image appended to aPool (g.nOffset into it), true; a glyph a worker
    // is rendering is waited for (4 ms at most). Otherwise false, and the
    // ordinal is the caller's to render: no worker starts it.
    bool Take(int nOrdinal, Glyph& g, std::vector<uint8_t>& aPool);

    struct State;

private:
    std::shared_ptr<State> m_pState;
};

}  // namespace gdi
