// Look-ahead rendering: glyphs that a conversion run is about to draw are
// rendered on worker threads, in the order the run takes them, while the run
// writes what it has. A glyph no worker has started is rendered by the run
// itself, and the worker skips it; the run waits only for a glyph a worker
// is rendering at that moment, and at most a few milliseconds.
#pragma once
#include "gdi/glyph_render.h"

#include <algorithm>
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
    // Ordinals 0 to nOrdinals - 1: the run order of a font's codes, or of
    // any other sequence the run takes in order (the code points a font maps).
    explicit LookAhead(const GlyphRecipe& recipe, int nOrdinals = kRunOrdinals);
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
    // ordinal is the caller's to render: no worker starts it. *pbRendered
    // (when asked) tells whether the worker's render succeeded (a glyph
    // that failed is taken blank).
    bool Take(int nOrdinal, Glyph& g, std::vector<uint8_t>& aPool, bool* pbRendered = nullptr);

    struct State;

private:
    std::shared_ptr<State> m_pState;
};

// Codes to hand to a look-ahead for a run at nOrdinal, which ends before
// nEnd: batches of nBatch ordinals up to as far ahead as nWorkers workers
// keep busy, from *pnRequested on (advanced past them); glyphIndexOf gives
// an ordinal's glyph index, 0 for one to leave out (cached, or not drawn).
template <class GlyphIndexOf>
std::vector<std::vector<std::pair<int, uint32_t>>> LookAheadBatches(int nOrdinal, int nEnd, int nWorkers, int nBatch,
                                                                    int* pnRequested, GlyphIndexOf glyphIndexOf) {
    std::vector<std::vector<std::pair<int, uint32_t>>> aBatches;
    // Four batches per worker ahead of the run (a worker woken late, as a
    // sleeping processor here can be by milliseconds, still finds its batch
    // ahead of the run), and at least two past what workers leave to the
    // run (with one worker and large glyphs, two batches lie within it),
    // never past nEnd.
    int nAhead = std::min(nEnd, nOrdinal + 1 + std::max(4 * nWorkers * nBatch, kLookAheadRunLead + 2 * nBatch));
    int nNext = std::max(*pnRequested, nOrdinal + 1);
    // Topped up in one request (one wake-up of the workers) once there is
    // room for a batch for half of the workers: with one or two, at every
    // batch, so that a worker does not run dry and sleep.
    if (nAhead - nNext >= std::max(1, nWorkers / 2) * nBatch || (nAhead == nEnd && nNext < nEnd)) {
        while (nNext + nBatch <= nAhead || (nNext < nAhead && nAhead == nEnd)) {
            std::vector<std::pair<int, uint32_t>>& aCodes = aBatches.emplace_back();
            int nStop = std::min(nNext + nBatch, nEnd);
            for (; nNext < nStop; ++nNext)
                if (uint32_t gi = glyphIndexOf(nNext)) aCodes.push_back({nNext, gi});
        }
    }
    *pnRequested = std::max(*pnRequested, nNext);
    return aBatches;
}

}  // namespace gdi
