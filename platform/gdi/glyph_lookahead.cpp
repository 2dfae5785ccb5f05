// Look-ahead rendering (glyph_lookahead.h). One pool of worker threads for
// the process, started on first use and grown to the count asked for; each
// worker keeps a FreeType library and face of its own (FreeType objects are
// not shared between threads) and renders batches of codes that a run's
// font hands it. A code's claim tells who renders it: a worker takes it
// just before rendering, the run's thread when it needs the glyph first.
#include "gdi/glyph_lookahead.h"
#include "gdi/font_file_memory.h"
#include "kernel/codepage.h"
#include "kernel/processors.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace gdi {

namespace {

// A code's claim: free; taken by a worker, which is rendering it; ready, its
// glyph in the slot; or the run's (it renders it itself, or has taken it).
enum : uint8_t { kClaimFree = 0, kClaimWorker = 1, kClaimRun = 2, kClaimReady = 3 };

// The index of a Shift-JIS pair among the JIS X 0208 codes, row by row
// (rows 0x21 to 0x7E have their lead bytes up to 0xEF); -1 outside them.
int JisOf(uint16_t nCode) {
    uint16_t jis = kernel::ShiftJisToJis((unsigned char)(nCode >> 8), (unsigned char)(nCode & 0xFF));
    if (jis == 0) return -1;
    return ((jis >> 8) - 0x21) * 94 + ((jis & 0xFF) - 0x21);
}

std::atomic<int> s_nWorkersSet{-1};
std::atomic<long> s_nTaken{0};

}  // namespace

int RunOrdinal(uint16_t nCode) {
    if (nCode <= 0xFF) return nCode;
    int n = JisOf(nCode);
    return n < 0 ? -1 : 256 + n;
}

uint16_t CodeOfRunOrdinal(int nOrdinal) {
    if (nOrdinal < 256) return (uint16_t)nOrdinal;
    unsigned j1 = 0x21 + (unsigned)(nOrdinal - 256) / 94, j2 = 0x21 + (unsigned)(nOrdinal - 256) % 94;
    unsigned s1 = (j1 + 1) / 2 + (j1 <= 0x5E ? 0x70 : 0xB0);
    unsigned s2 = (j1 % 2 == 0) ? j2 + 0x7E : (j2 < 0x60 ? j2 + 0x1F : j2 + 0x20);
    return (uint16_t)(s1 << 8 | s2);
}

int LookAheadWorkers() {
    int nSet = s_nWorkersSet.load();
    if (nSet >= 0) return nSet;
    const int nCpus = kernel::UsableProcessors();
    return nCpus > 1 ? nCpus - 1 : 0;
}

long LookAheadGlyphsTaken() { return s_nTaken.load(); }

void SetLookAheadWorkers(int nWorkers) { s_nWorkersSet.store(nWorkers < 0 ? -1 : nWorkers); }

struct LookAhead::State {
    GlyphRecipe recipe;
    std::shared_ptr<const FontFileMemory> pFile;  // null: workers open the file
    std::atomic<bool> bCancelled{false};
    std::atomic<int> nRunAt{-1};  // the ordinal the run takes now
    int nOrdinals = 0;
    std::unique_ptr<std::atomic<uint8_t>[]> aClaim;
    // A slot is the worker's while its claim is kClaimWorker, the run's once
    // the worker has made it kClaimReady: it needs no lock.
    struct Slot {
        Glyph g;
        bool bRendered = false;
        std::vector<uint8_t> aBits;
    };
    // In blocks of 256 ordinals, made by the run for the codes it requests
    // before any worker sees them: a single-byte font uses one.
    static constexpr int kBlock = 256;
    std::vector<std::unique_ptr<Slot[]>> apSlots;
    Slot& SlotOf(int nOrdinal) { return apSlots[nOrdinal / kBlock][nOrdinal % kBlock]; }
    // The ordinal the run waits for (-1: none): only then does a worker that
    // makes a glyph ready wake it.
    std::atomic<int> nRunWaitsFor{-1};
    std::mutex mu;
    std::condition_variable cvReady;
    // The run's buffers of glyphs taken, handed back to the workers with the
    // next batch, so that the heap sees no block that one thread allocates
    // and another frees, scattering it run after run (the run's only).
    std::vector<std::vector<uint8_t>> aSpare;
};

namespace {

struct Job {
    std::shared_ptr<LookAhead::State> pState;
    std::vector<std::pair<int, uint32_t>> aCodes;
    std::vector<std::vector<uint8_t>> aSpare;  // buffers for its glyphs' images
};

// A worker's own FreeType objects: the face of the last font it rendered for.
struct WorkerFace {
    LibraryPtr lib;
    std::shared_ptr<const FontFileMemory> pFile;  // what face reads, while it lives
    FacePtr face;
    std::string sFile;
    int nIndex = -1;
    long nEmX64 = 0;
    int nEmY = 0;
    std::vector<uint8_t> aPool;  // the glyph being rendered

    FT_Face For(const GlyphRecipe& recipe, const std::shared_ptr<const FontFileMemory>& pFileOfRun) {
        if (!lib && NewLibrary(lib) != GdiError::Ok) return nullptr;
        if (!face || sFile != recipe.sFile || nIndex != recipe.nIndex || pFile != pFileOfRun) {
            // The run's mapping of the file, which it holds while it lives.
            nEmY = 0;
            sFile.clear();
            if (OpenMappedFace(lib.get(), recipe.sFile, recipe.nIndex, pFile, face) != GdiError::Ok) return nullptr;
            sFile = recipe.sFile;
            nIndex = recipe.nIndex;
        }
        if (nEmX64 != recipe.nEmX64 || nEmY != recipe.nEmY) {
            if (SizeFaceLike(recipe, face.get()) != GdiError::Ok) return nullptr;
            nEmX64 = recipe.nEmX64;
            nEmY = recipe.nEmY;
        }
        return face.get();
    }
};

class WorkerPool {
public:
    static WorkerPool& Get() {
        static WorkerPool pool;
        return pool;
    }

    // The workers allocate from the process's one heap. A heap of each
    // thread's own grows apart, run after run, with the images the run's
    // thread frees in it, and keeps its free pages when a run ends (only the
    // main heap is trimmed to its top); a worker allocates a few blocks a
    // glyph, so sharing the heap costs no time that shows.
    WorkerPool() { mallopt(M_ARENA_MAX, 1); }

    // Starts threads until nWanted run (fewer if the system refuses).
    void Grow(int nWanted) {
        std::lock_guard<std::mutex> lock(m_mu);
        while ((int)m_aThreads.size() < nWanted) {
            try {
                m_aThreads.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;  // the run renders what no worker takes
            }
        }
    }

    // One wake for them all: each worker that takes a job wakes others
    // while jobs are left, so that the run, whose thread is the one the
    // conversion waits for, pays for one wake-up and not one a batch.
    void Submit(std::vector<Job> aJobs) {
        {
            std::lock_guard<std::mutex> lock(m_mu);
            for (Job& job : aJobs) m_jobs.push_back(std::move(job));
        }
        m_cv.notify_one();
    }

    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> lock(m_mu);
            m_bQuit = true;
            m_jobs.clear();
        }
        m_cv.notify_all();
        for (auto& t : m_aThreads) t.join();
    }

private:
    void Work() {
        WorkerFace wf;
        for (;;) {
            Job job;
            size_t nMore = 0;
            {
                std::unique_lock<std::mutex> lock(m_mu);
                m_cv.wait(lock, [this] { return m_bQuit || !m_jobs.empty(); });
                if (m_bQuit) return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
                nMore = std::min<size_t>(m_jobs.size(), 2);
            }
            // Two more: the workers are woken as a tree, not one after
            // another (a sleeping processor here can take milliseconds).
            for (size_t i = 0; i < nMore; ++i) m_cv.notify_one();
            Render(wf, job);
        }
    }

    static void Render(WorkerFace& wf, Job& job) {
        LookAhead::State& st = *job.pState;
        if (st.bCancelled.load()) return;
        FT_Face f = wf.For(st.recipe, st.pFile);
        if (!f) return;  // the run renders these itself
        std::vector<uint8_t>& aPool = wf.aPool;
        for (const auto& [nOrdinal, nGlyphIndex] : job.aCodes) {
            if (st.bCancelled.load()) return;
            // What the run reaches before a render here could be done, the
            // run renders itself; the worker goes on ahead of it instead of
            // keeping in step with it.
            if (nOrdinal < st.nRunAt.load(std::memory_order_relaxed) + kLookAheadRunLead) continue;
            uint8_t nFree = kClaimFree;
            if (!st.aClaim[nOrdinal].compare_exchange_strong(nFree, kClaimWorker)) continue;
            Glyph g;
            aPool.clear();
            const bool bRendered = RenderGlyph(st.recipe, f, nGlyphIndex, g, aPool) == GdiError::Ok;
            if (!bRendered) {
                g = Glyph{st.recipe.nBlankAdvance};
                aPool.clear();
            }
            LookAhead::State::Slot& slot = st.SlotOf(nOrdinal);
            slot.g = g;
            slot.bRendered = bRendered;
            if (slot.aBits.capacity() == 0 && !job.aSpare.empty()) {
                slot.aBits = std::move(job.aSpare.back());
                job.aSpare.pop_back();
            }
            slot.aBits.assign(aPool.begin(), aPool.end());
            uint8_t nMine = kClaimWorker;
            // The run rendered it itself meanwhile: nobody will take this one.
            if (!st.aClaim[nOrdinal].compare_exchange_strong(nMine, kClaimReady)) continue;
            if (st.nRunWaitsFor.load() == nOrdinal) {
                std::lock_guard<std::mutex> lock(st.mu);
                st.cvReady.notify_all();
            }
        }
    }

    std::mutex m_mu;
    std::condition_variable m_cv;
    std::deque<Job> m_jobs;
    std::vector<std::thread> m_aThreads;
    bool m_bQuit = false;
};

}  // namespace

LookAhead::LookAhead(const GlyphRecipe& recipe, int nOrdinals) : m_pState(std::make_shared<State>()) {
    m_pState->recipe = recipe;
    m_pState->pFile = FontFileMemory::Of(recipe.sFile);
    m_pState->nOrdinals = std::max(0, nOrdinals);
    m_pState->aClaim.reset(new std::atomic<uint8_t>[(size_t)m_pState->nOrdinals]);
    m_pState->apSlots.resize((size_t)(m_pState->nOrdinals + State::kBlock - 1) / State::kBlock);
    for (int i = 0; i < m_pState->nOrdinals; ++i) m_pState->aClaim[i].store(kClaimFree, std::memory_order_relaxed);
    const int nWorkers = LookAheadWorkers();
    WorkerPool::Get().Grow(nWorkers);
    // Every worker opens and sizes its face now (a millisecond for a large
    // face), beside the run's first glyphs, and not when its first batch
    // comes, with the run waiting for it.
    std::vector<Job> aOpen;
    for (int i = 0; i < nWorkers; ++i) aOpen.push_back(Job{m_pState, {}, {}});
    WorkerPool::Get().Submit(std::move(aOpen));
}

LookAhead::~LookAhead() { m_pState->bCancelled.store(true); }

void LookAhead::Request(std::vector<std::vector<std::pair<int, uint32_t>>> aBatches) {
    State& st = *m_pState;
    std::vector<Job> aJobs;
    for (auto& aCodes : aBatches) {
        std::erase_if(aCodes,
                      [&](const std::pair<int, uint32_t>& c) { return c.first < 0 || c.first >= st.nOrdinals; });
        if (aCodes.empty()) continue;
        for (int nBlock = aCodes.front().first / State::kBlock; nBlock <= aCodes.back().first / State::kBlock; ++nBlock)
            if (!st.apSlots[nBlock]) st.apSlots[nBlock] = std::make_unique<State::Slot[]>(State::kBlock);
        std::vector<std::vector<uint8_t>> aSpare;
        for (size_t i = 0; i < aCodes.size() && !st.aSpare.empty(); ++i) {
            aSpare.push_back(std::move(st.aSpare.back()));
            st.aSpare.pop_back();
        }
        aJobs.push_back(Job{m_pState, std::move(aCodes), std::move(aSpare)});
    }
    if (!aJobs.empty()) WorkerPool::Get().Submit(std::move(aJobs));
}

bool LookAhead::Take(int nOrdinal, Glyph& g, std::vector<uint8_t>& aPool, bool* pbRendered) {
    State& st = *m_pState;
    if (nOrdinal < 0 || nOrdinal >= st.nOrdinals) return false;
    st.nRunAt.store(nOrdinal, std::memory_order_relaxed);
    std::atomic<uint8_t>& claim = st.aClaim[nOrdinal];
    uint8_t nClaim = kClaimFree;
    if (claim.compare_exchange_strong(nClaim, kClaimRun)) return false;  // not started
    if (nClaim == kClaimRun) return false;
    if (nClaim == kClaimWorker) {
        // A worker is at it and is done sooner than the run would be: the
        // run waits for it, a little. Rendering it here too would put the
        // run and the worker in step, both rendering every glyph. A worker
        // held up longer (the system took its processor) loses it to the run.
        constexpr auto kWaitAtMost = std::chrono::milliseconds(4);
        {
            std::unique_lock<std::mutex> lock(st.mu);
            st.nRunWaitsFor.store(nOrdinal);
            st.cvReady.wait_for(lock, kWaitAtMost, [&] { return claim.load() == kClaimReady; });
            st.nRunWaitsFor.store(-1);
        }
        // The worker's image, when it comes, is dropped.
        nClaim = kClaimWorker;
        if (claim.compare_exchange_strong(nClaim, kClaimRun)) return false;
    }
    // Ready: the slot is the run's.
    claim.store(kClaimRun, std::memory_order_relaxed);
    State::Slot& slot = st.SlotOf(nOrdinal);
    g = slot.g;
    if (pbRendered) *pbRendered = slot.bRendered;
    g.nOffset = (uint32_t)aPool.size();
    aPool.insert(aPool.end(), slot.aBits.begin(), slot.aBits.end());
    st.aSpare.push_back(std::move(slot.aBits));
    slot.aBits = std::vector<uint8_t>();
    s_nTaken.fetch_add(1, std::memory_order_relaxed);
    return true;
}

}  // namespace gdi
