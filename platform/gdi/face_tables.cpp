// Face tables and their cache (face_tables.h). The character sets follow
// the platform's rule: a TrueType face supports a set when its OS/2
// code-page bits say so, else when its cmap covers characters of the set;
// a bitmap font by its registry and encoding.
#include "gdi/face_tables.h"
#include "crt/replacement_file.h"
#include "kernel/processors.h"
#include "gdi/font_catalog.h"
#include "gdi/freetype_glue.h"
#include "kernel/codepage.h"
#include "kernel/native_path_parts.h"
#include "kernel/regular_file.h"

#include FT_TRUETYPE_TABLES_H
#include FT_BDF_H
#include <sys/stat.h>
#include <unistd.h>


#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <unordered_set>

namespace gdi {

namespace {

constexpr char kCacheHeader[] = "tobaxil-face-tables 1";
// An arbitrary bound, so that a cache shared by many font configurations
// cannot grow without end.
constexpr size_t kMaxEntries = 100000;

bool HasChar(FT_Face f, FT_ULong u) { return FT_Get_Char_Index(f, u) != 0; }

bool HasSymbolCmap(FT_Face f) {
    for (int i = 0; i < f->num_charmaps; ++i)
        if (f->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) return true;
    return false;
}

// Character sets of a scalable or sfnt face.
uint32_t SfntCharSets(FT_Face f) {
    uint32_t n = 0;
    auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(f, FT_SFNT_OS2);
    if (os2 && os2->version >= 1 && os2->version != 0xFFFF &&
        (os2->ulCodePageRange1 != 0 || os2->ulCodePageRange2 != 0)) {
        if (os2->ulCodePageRange1 & (1u << 0)) n |= CSB_ANSI;
        if (os2->ulCodePageRange1 & (1u << 17)) n |= CSB_SHIFTJIS;
        if (os2->ulCodePageRange1 & (1u << 31)) n |= CSB_SYMBOL;
        if (os2->ulCodePageRange2 & (1u << 31)) n |= CSB_OEM;
        return n;
    }
    // No code-page bits: judge by the characters the cmap covers.
    if (HasSymbolCmap(f)) n |= CSB_SYMBOL;
    if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) == 0) {
        if (HasChar(f, 'A') && HasChar(f, 0xE9)) n |= CSB_ANSI;
        if (HasChar(f, 0x3042) && HasChar(f, 0x4E00)) n |= CSB_SHIFTJIS;
        if (HasChar(f, 0x2591) && HasChar(f, 0xC7)) n |= CSB_OEM;
    }
    return n;
}

// Character sets of a bitmap font from its registry and encoding.
uint32_t BitmapCharSets(FT_Face f) {
    const char* pszEnc = nullptr;
    const char* pszReg = nullptr;
    if (FT_Get_BDF_Charset_ID(f, &pszEnc, &pszReg) != 0 || !pszReg) return SfntCharSets(f);
    std::string reg = pszReg;
    if (ContainsNoCase(reg, "jisx0201") || ContainsNoCase(reg, "jisx0208")) return CSB_SHIFTJIS;
    if (ContainsNoCase(reg, "iso10646")) {
        uint32_t n = CSB_ANSI;
        if (HasChar(f, 0x3042)) n |= CSB_SHIFTJIS;
        return n;
    }
    if (ContainsNoCase(reg, "ibm") || ContainsNoCase(reg, "cp437")) return CSB_OEM;
    if (ContainsNoCase(reg, "adobe") && pszEnc && ContainsNoCase(pszEnc, "fontspecific")) return CSB_SYMBOL;
    return CSB_ANSI;
}

// Blank-separated fields of a cache line.
class Fields {
public:
    explicit Fields(std::string_view s) : m_p(s.data()), m_pEnd(s.data() + s.size()) {}
    template <typename T>
    Fields& operator>>(T& n) {
        SkipBlanks();
        long long v = 0;
        auto [pEnd, ec] = std::from_chars(m_p, m_pEnd, v);
        if (ec != std::errc()) m_bOk = false;
        else m_p = pEnd;
        n = (T)v;
        return *this;
    }
    Fields& operator>>(std::string_view& s) {
        SkipBlanks();
        const char* pStart = m_p;
        while (m_p < m_pEnd && *m_p != ' ') ++m_p;
        s = std::string_view(pStart, (size_t)(m_p - pStart));
        if (s.empty()) m_bOk = false;
        return *this;
    }
    std::string_view Rest() const { return std::string_view(m_p, (size_t)(m_pEnd - m_p)); }
    explicit operator bool() const { return m_bOk; }
    bool operator!() const { return !m_bOk; }

private:
    void SkipBlanks() {
        while (m_p < m_pEnd && *m_p == ' ') ++m_p;
    }
    const char* m_p;
    const char* m_pEnd;
    bool m_bOk = true;
};

std::string Hex(const std::string& s) {
    static const char achHex[] = "0123456789abcdef";
    std::string sHex;
    for (unsigned char c : s) {
        sHex += achHex[c >> 4];
        sHex += achHex[c & 15];
    }
    return sHex;
}

bool FromHex(std::string_view sHex, std::string& s) {
    if (sHex.size() % 2) return false;
    s.clear();
    for (size_t i = 0; i < sHex.size(); i += 2) {
        auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
        int hi = digit(sHex[i]), lo = digit(sHex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        s += (char)(hi << 4 | lo);
    }
    return true;
}

// A directory whose time stamp is this close to the clock may still change
// within the same stamp: it vouches for its files only once it is older.
constexpr long long kDirSettledNs = 2000000000LL;
// Threads that read time stamps pay only for many files.
constexpr size_t kFilesPerThread = 256;

// The directory's "mtime inode" after the '@' that ends a face's line.
bool ParseDirStamp(std::string_view sAfterAt, long long& nMtimeNs, long long& nInode) {
    Fields in(sAfterAt);
    in >> nMtimeNs >> nInode;
    return (bool)in;
}

// The fields of a face's line after its index; bDir false when the line
// has no directory stamp.
bool ParseEntry(std::string_view sFields, long long& nSize, long long& nMtimeNs, long long& nInode, FaceTables& t,
                bool& bDir, long long& nDirMtimeNs, long long& nDirInode) {
    bDir = false;
    Fields in(sFields);
    int bScalable = 0, bItalic = 0, bHasOs2 = 0, bFixed = 0, nStrikes = 0;
    t = FaceTables();
    in >> nSize >> nMtimeNs >> nInode >> bScalable >> t.nOs2Weight >> bItalic >> t.nCharSets >> bHasOs2 >>
        t.nFamilyClass >> t.nPanoseType >> t.nPanoseSerif >> t.nPanoseProportion >> bFixed >> nStrikes;
    if (!in || nStrikes < 0 || nStrikes > 1000) return false;
    for (int k = 0; k < nStrikes && in; ++k) {
        int n = 0;
        in >> n;
        t.aStrikes.push_back(n);
    }
    if (!in) return false;
    // "@mtime inode" of the directory; a line cut short in it is no entry.
    std::string_view sRest = in.Rest();
    size_t nAt = sRest.find_first_not_of(' ');
    if (nAt != std::string_view::npos && sRest[nAt] == '@') {
        if (!ParseDirStamp(sRest.substr(nAt + 1), nDirMtimeNs, nDirInode)) return false;
        bDir = true;
    }
    t.bScalable = bScalable;
    t.bItalicStyle = bItalic;
    t.bHasOs2 = bHasOs2;
    t.bFixedWidth = bFixed;
    return true;
}

}  // namespace

std::string FoldAscii(std::string s) {
    for (char& c : s) c = (char)kernel::FoldAscii((unsigned char)c);
    return s;
}

bool ContainsNoCase(const std::string& s, const char* pszPart) {
    return FoldAscii(s).find(FoldAscii(pszPart)) != std::string::npos;
}

bool ReadFaceTables(const std::string& sFile, int nIndex, FaceTables& t) {
    FacePtr ft;
    if (OpenFace(sFile, nIndex, ft) != GdiError::Ok) return false;
    FT_Face f = ft.get();
    t = FaceTables();
    t.bScalable = FT_IS_SCALABLE(f);
    auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(f, FT_SFNT_OS2);
    if (os2 && os2->usWeightClass >= 1 && os2->usWeightClass <= 1000) t.nOs2Weight = os2->usWeightClass;
    t.bItalicStyle = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    t.nCharSets = t.bScalable ? SfntCharSets(f) : BitmapCharSets(f);
    if (HasSymbolCmap(f) && !(t.nCharSets & (CSB_ANSI | CSB_SHIFTJIS))) t.nCharSets |= CSB_SYMBOL;
    t.bHasOs2 = os2 != nullptr;
    if (os2) {
        t.nFamilyClass = os2->sFamilyClass >> 8;
        t.nPanoseType = os2->panose[0];
        t.nPanoseSerif = os2->panose[1];
        t.nPanoseProportion = os2->panose[3];
    }
    t.bFixedWidth = FT_IS_FIXED_WIDTH(f);
    if (!t.bScalable)
        for (int s = 0; s < f->num_fixed_sizes; ++s) t.aStrikes.push_back(f->available_sizes[s].height);
    return true;
}

namespace {

bool ReadStamp(const std::string& sFile, long long& nSize, long long& nMtimeNs, long long& nInode) {
    struct stat st;
    if (stat(sFile.c_str(), &st) != 0) return false;
    nSize = (long long)st.st_size;
    nMtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    nInode = (long long)st.st_ino;
    return true;
}

}  // namespace

const FaceTableCache::DirStamp& FaceTableCache::DirStampOf(std::string_view sFile) {
    static const DirStamp none;
    std::string_view sDir = kernel::DirViewOf(sFile);
    if (sDir.empty()) return none;
    if (m_pLastDir && sDir == m_sLastDir) return *m_pLastDir;
    auto [it, bNew] = m_dirStamps.try_emplace(std::string(sDir));
    if (bNew) {
        struct stat st;
        struct timespec now;
        if (stat(it->first.c_str(), &st) == 0 && clock_gettime(CLOCK_REALTIME, &now) == 0) {
            long long nMtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
            long long nNowNs = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
            if (nMtimeNs <= nNowNs - kDirSettledNs) it->second = DirStamp{nMtimeNs, (long long)st.st_ino, true};
        }
    }
    m_sLastDir = it->first;
    m_pLastDir = &it->second;
    return it->second;
}

bool FaceTableCache::DirVouches(std::string_view sFile, const DirStamp& recorded) {
    return recorded.bSet && DirStampOf(sFile) == recorded;
}

const std::vector<std::string_view>& FaceTableCache::VouchedFiles() {
    if (m_aVouched) return *m_aVouched;
    std::vector<std::string_view>& aVouched = m_aVouched.emplace();
    for (const Line& l : m_aLines) {  // sorted by file
        if (!aVouched.empty() && l.sFile == aVouched.back()) continue;
        size_t nAt = l.sFields.rfind('@');
        if (nAt == std::string_view::npos) continue;
        DirStamp d;
        d.bSet = ParseDirStamp(l.sFields.substr(nAt + 1), d.nMtimeNs, d.nInode);
        if (DirVouches(l.sFile, d)) aVouched.push_back(l.sFile);
    }
    return aVouched;
}

bool FaceTableCache::StampsWanted(size_t nFiles) {
    return nFiles >= kFilesPerThread && nFiles >= VouchedFiles().size() + kFilesPerThread;
}

void FaceTableCache::StampAhead(std::vector<std::string> aFiles) {
    EndStampAhead();
    m_aheadOf.clear();
    // Every directory before any of its files, so that a directory's stamp
    // is never newer than the file stamps it is recorded with.
    for (const std::string& sFile : aFiles) DirStampOf(sFile);
    // Files with a cached line that their directory vouches for need no stamps.
    const std::vector<std::string_view>& aVouched = VouchedFiles();
    if (aFiles.size() < aVouched.size() + kFilesPerThread) return;  // the few others are read as asked for
    if (!aVouched.empty()) {
        std::unordered_set<std::string_view> vouched(aVouched.begin(), aVouched.end());
        std::erase_if(aFiles, [&](const std::string& sFile) { return vouched.count(sFile) != 0; });
    }
    const int nCpus = kernel::UsableProcessors();
    // Threads pay only for many files; a few hundred stamps per thread. The
    // caller's thread reads what it waits for itself.
    int nThreads = std::min<int>({nCpus - 1, 7, (int)(aFiles.size() / kFilesPerThread)});
    if (nThreads < 1) return;  // read one by one as they are asked for
    m_aAheadFiles = std::move(aFiles);
    m_aAhead = std::make_unique<AheadStamp[]>(m_aAheadFiles.size());
    m_nNextAhead = 0;
    auto work = [this] {
        for (size_t i; (i = m_nNextAhead.fetch_add(1)) < m_aAheadFiles.size();) ReadAhead(i);
    };
    try {
        for (int k = 0; k < nThreads; ++k) m_aAheadThreads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads: what none reads is read as it is asked for.
    }
    m_aheadOf.reserve(m_aAheadFiles.size());
    for (size_t i = 0; i < m_aAheadFiles.size(); ++i) m_aheadOf.try_emplace(m_aAheadFiles[i], i);
}

void FaceTableCache::ReadAhead(size_t i) {
    AheadStamp& a = m_aAhead[i];
    bool bOk = ReadStamp(m_aAheadFiles[i], a.stamp.nSize, a.stamp.nMtimeNs, a.stamp.nInode);
    a.nState.store(bOk ? kRead : kMissing, std::memory_order_release);
    a.nState.notify_all();
}

void FaceTableCache::EndStampAhead() {
    for (auto& t : m_aAheadThreads) t.join();
    m_aAheadThreads.clear();
}

FaceTableCache::~FaceTableCache() { EndStampAhead(); }

bool FaceTableCache::StampOf(const std::string& sFile, FileStamp& stamp) {
    if (auto it = m_aheadOf.find(sFile); it != m_aheadOf.end()) {
        AheadStamp& a = m_aAhead[it->second];
        // Not read yet: read the next one waiting (it may be this one), or
        // wait for the thread that reads it.
        for (int n; (n = a.nState.load(std::memory_order_acquire)) == kPending;) {
            size_t i = m_nNextAhead.fetch_add(1);
            if (i < m_aAheadFiles.size()) ReadAhead(i);
            else a.nState.wait(kPending, std::memory_order_acquire);
        }
        stamp = a.stamp;
        return a.nState.load(std::memory_order_relaxed) == kRead;
    }
    if (auto it = m_stamps.find(sFile); it != m_stamps.end()) {
        stamp = it->second;
        return true;
    }
    DirStampOf(sFile);  // read before the file's, as StampAhead does
    if (!ReadStamp(sFile, stamp.nSize, stamp.nMtimeNs, stamp.nInode)) return false;
    m_stamps[sFile] = stamp;
    return true;
}

FaceTableCache::FaceTableCache(std::string sPath) : m_sPath(std::move(sPath)) {
    if (m_sPath.empty() || !kernel::ReadRegularFile(m_sPath, m_sText)) return;
    Index(m_sText);
}

namespace {

bool Before(std::string_view sFileA, int nIndexA, std::string_view sKeyA, std::string_view sFileB, int nIndexB,
            std::string_view sKeyB) {
    if (int n = sFileA.compare(sFileB)) return n < 0;
    if (nIndexA != nIndexB) return nIndexA < nIndexB;
    return sKeyA < sKeyB;
}

}  // namespace

void FaceTableCache::Index(std::string_view sText) {
    auto lineBefore = [](const Line& a, const Line& b) {
        return Before(a.sFile, a.nIndex, a.sKeyHex, b.sFile, b.nIndex, b.sKeyHex);
    };
    size_t nEol = sText.find('\n');
    if (sText.substr(0, nEol) != kCacheHeader) return;
    size_t nPos = nEol == std::string_view::npos ? sText.size() : nEol + 1;
    while (nPos < sText.size() && m_aLines.size() + m_aMadeLines.size() < kMaxEntries) {
        nEol = sText.find('\n', nPos);
        if (nEol == std::string_view::npos) nEol = sText.size();
        std::string_view sLine = sText.substr(nPos, nEol - nPos);
        nPos = nEol + 1;
        Line line;
        if (sLine.substr(0, 2) == "M\t") {
            // M, file, index, stamps, the caller's key and the bytes (hexadecimal).
            size_t nTab = sLine.find('\t', 2);
            if (nTab == std::string_view::npos) continue;
            line.sFile = sLine.substr(2, nTab - 2);
            line.sFields = sLine.substr(nTab + 1);
            Fields in(line.sFields);
            long long nStamp = 0;
            in >> line.nIndex >> nStamp >> nStamp >> nStamp >> line.sKeyHex;
            if (in) m_aMadeLines.push_back(line);
            continue;
        }
        size_t nTab = sLine.find('\t');
        if (nTab == std::string_view::npos) continue;
        line.sFile = sLine.substr(0, nTab);
        Fields in(sLine.substr(nTab + 1));
        in >> line.nIndex;
        line.sFields = in.Rest();
        if (in) m_aLines.push_back(line);
    }
    // Lines out of order (a file of another writer) are sorted once, and the
    // file written sorted.
    for (auto* pLines : {&m_aLines, &m_aMadeLines}) {
        if (std::is_sorted(pLines->begin(), pLines->end(), lineBefore)) continue;
        std::stable_sort(pLines->begin(), pLines->end(), lineBefore);
        m_bChanged = true;
    }
}

bool FaceTableCache::ParseLine(std::string_view sFields, Entry& e) {
    return ParseEntry(sFields, e.stamp.nSize, e.stamp.nMtimeNs, e.stamp.nInode, e.tables, e.dir.bSet, e.dir.nMtimeNs,
                      e.dir.nInode);
}

bool FaceTableCache::EntryOf(const std::string& sFile, int nIndex, Entry& e) const {
    auto it = m_entries.empty() ? m_entries.end() : m_entries.find(std::make_pair(sFile, nIndex));
    if (it == m_entries.end()) return FindEntry(sFile, nIndex, e);
    e = it->second;
    return true;
}

bool FaceTableCache::FindEntry(const std::string& sFile, int nIndex, Entry& e) const {
    auto it = std::upper_bound(m_aLines.begin(), m_aLines.end(), 0,
                               [&](int, const Line& l) { return Before(sFile, nIndex, {}, l.sFile, l.nIndex, {}); });
    // Of lines for one face, the last that parses counts.
    for (; it != m_aLines.begin() && (it - 1)->sFile == sFile && (it - 1)->nIndex == nIndex; --it)
        if (ParseLine((it - 1)->sFields, e)) return true;
    return false;
}

bool FaceTableCache::FindMade(const std::string& sFile, int nIndex, std::string_view sKeyHex, Made& m) const {
    auto it = std::upper_bound(m_aMadeLines.begin(), m_aMadeLines.end(), 0, [&](int, const Line& l) {
        return Before(sFile, nIndex, sKeyHex, l.sFile, l.nIndex, l.sKeyHex);
    });
    for (; it != m_aMadeLines.begin() && (it - 1)->sFile == sFile && (it - 1)->nIndex == nIndex &&
           (it - 1)->sKeyHex == sKeyHex;
         --it) {
        Fields in((it - 1)->sFields);
        int nLineIndex = 0;
        std::string_view sKey, sBytesHex;
        in >> nLineIndex >> m.stamp.nSize >> m.stamp.nMtimeNs >> m.stamp.nInode >> sKey >> sBytesHex;
        if (in && FromHex(sBytesHex, m.sBytes)) return true;
    }
    return false;
}

bool FaceTableCache::GetMade(const std::string& sFile, int nIndex, const std::string& sKey, std::string& sBytes) {
    FileStamp stamp;
    std::string sKeyHex = Hex(sKey);
    Made m;
    auto it = m_made.find(std::make_tuple(sFile, nIndex, sKeyHex));
    bool bFound = it != m_made.end() ? (m = it->second, true) : FindMade(sFile, nIndex, sKeyHex, m);
    if (!bFound || !FaceStamp(sFile, nIndex, stamp) || !(m.stamp == stamp)) return false;
    sBytes = std::move(m.sBytes);
    return true;
}

bool FaceTableCache::FaceStamp(const std::string& sFile, int nIndex, FileStamp& stamp) {
    if (m_stamps.count(sFile) == 0) {
        // The stamps the face's entry was checked with, while its directory vouches for them.
        Entry e;
        if (EntryOf(sFile, nIndex, e) && DirVouches(sFile, e.dir)) {
            stamp = e.stamp;
            return true;
        }
    }
    return StampOf(sFile, stamp);
}

void FaceTableCache::PutMade(const std::string& sFile, int nIndex, const std::string& sKey, const std::string& sBytes) {
    FileStamp stamp;
    if (!FaceStamp(sFile, nIndex, stamp) || sFile.find_first_of("\t\n") != std::string::npos ||
        m_made.size() + m_aMadeLines.size() >= kMaxEntries)
        return;
    m_made[std::make_tuple(sFile, nIndex, Hex(sKey))] = Made{stamp, sBytes};
    m_bChanged = true;
}

bool FaceTableCache::Get(const std::string& sFile, int nIndex, FaceTables& tables) {
    Entry e;
    const bool bFound = EntryOf(sFile, nIndex, e);
    if (bFound && DirVouches(sFile, e.dir)) {
        tables = std::move(e.tables);
        return true;
    }
    const DirStamp dir = DirStampOf(sFile);  // before the file's own stamps
    FileStamp stamp;
    bool bStamped = StampOf(sFile, stamp);
    // A name that would break the line format is read again next time.
    const bool bKept = bStamped && sFile.find_first_of("\t\n") == std::string::npos &&
                       m_entries.size() + m_aLines.size() < kMaxEntries;
    if (bStamped && bFound && e.stamp == stamp) {
        if (dir.bSet && bKept) {  // checked: from now on the directory vouches for it
            e.dir = dir;
            m_entries[std::make_pair(sFile, nIndex)] = e;
            ++m_nDirStamped;
        }
        tables = std::move(e.tables);
        return true;
    }
    if (!ReadFaceTables(sFile, nIndex, tables)) return false;
    if (bKept) {
        m_entries[std::make_pair(sFile, nIndex)] = Entry{stamp, tables, dir};
        m_bChanged = true;
    }
    return true;
}

void FaceTableCache::Save() {
    EndStampAhead();
    // Directory stamps alone are worth a rewrite (and its sync) only when
    // they spare a start-up many files' stamps.
    if ((!m_bChanged && m_nDirStamped < kFilesPerThread) || m_sPath.empty()) return;
    MakeCacheDirectory(m_sPath);
    // The lines as read (the last of a face that parses), with what was read
    // and made anew over them, in the order the lines are looked up in.
    std::map<std::pair<std::string, int>, Entry> entries;
    for (const Line& l : m_aLines) {
        Entry e;
        if (ParseLine(l.sFields, e)) entries[std::make_pair(std::string(l.sFile), l.nIndex)] = std::move(e);
    }
    for (const auto& [key, e] : m_entries) entries[key] = e;
    std::map<std::tuple<std::string, int, std::string>, Made> made;
    for (const Line& l : m_aMadeLines) {
        Made m;
        if (FindMade(std::string(l.sFile), l.nIndex, l.sKeyHex, m))
            made.try_emplace(std::make_tuple(std::string(l.sFile), l.nIndex, std::string(l.sKeyHex)), std::move(m));
    }
    for (const auto& [key, m] : m_made) made[key] = m;

    std::string sText = std::string(kCacheHeader) + "\n";
    char sz[256];
    for (const auto& [key, e] : entries) {
        const FaceTables& t = e.tables;
        snprintf(sz, sizeof sz, "\t%d %lld %lld %lld %d %d %d %u %d %d %d %d %d %d %zu", key.second, e.stamp.nSize,
                 e.stamp.nMtimeNs, e.stamp.nInode, t.bScalable ? 1 : 0, t.nOs2Weight, t.bItalicStyle ? 1 : 0,
                 t.nCharSets, t.bHasOs2 ? 1 : 0, t.nFamilyClass, t.nPanoseType, t.nPanoseSerif, t.nPanoseProportion,
                 t.bFixedWidth ? 1 : 0, t.aStrikes.size());
        sText.append(key.first).append(sz);
        for (int n : t.aStrikes) sText += " " + std::to_string(n);
        if (e.dir.bSet) {
            snprintf(sz, sizeof sz, " @%lld %lld", e.dir.nMtimeNs, e.dir.nInode);
            sText += sz;
        }
        sText += '\n';
    }
    for (const auto& [key, m] : made) {
        snprintf(sz, sizeof sz, "\t%d %lld %lld %lld ", std::get<1>(key), m.stamp.nSize, m.stamp.nMtimeNs,
                 m.stamp.nInode);
        sText.append("M\t").append(std::get<0>(key)).append(sz);
        sText.append(std::get<2>(key)).append(" ").append(Hex(m.sBytes)).append("\n");
    }
    // 0600: the fonts it lists may be private to the user.
    if (!crt::ReplaceWholeFile(m_sPath, sText, 0600)) return;  // no cache: the next start opens the faces again
    m_bChanged = false;
    m_nDirStamped = 0;
}

void MakeCacheDirectory(const std::string& sPath) {
    size_t nSlash = sPath.rfind('/');
    if (nSlash == std::string::npos || nSlash == 0) return;
    std::string sDir = sPath.substr(0, nSlash);
    size_t nParent = sDir.rfind('/');
    if (nParent != std::string::npos && nParent > 0) mkdir(sDir.substr(0, nParent).c_str(), 0700);
    mkdir(sDir.c_str(), 0700);
}

std::string FaceTableCache::DefaultPath() {
    const char* psz = getenv("XDG_CACHE_HOME");
    if (psz && *psz == '/') return std::string(psz) + "/tobaxil/face-tables";
    psz = getenv("HOME");
    if (psz && *psz == '/') return std::string(psz) + "/.cache/tobaxil/face-tables";
    return std::string();
}

}  // namespace gdi
