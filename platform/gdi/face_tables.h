// What the font catalogue takes from a face's own tables (OS/2, cmap, BDF
// properties, strikes), read by opening the face, and a cache of it that
// is used only for a file whose size, time stamp and inode are unchanged,
// so that a start-up with thousands of faces opens only the new ones.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace gdi {

struct FaceTables {
    bool bScalable = false;     // outlines (FT_IS_SCALABLE)
    int nOs2Weight = 0;         // usWeightClass when 1 to 1000, else 0
    bool bItalicStyle = false;  // FreeType's italic style flag
    uint32_t nCharSets = 0;     // CSB_ bits the tables show
    bool bHasOs2 = false;
    int nFamilyClass = 0;                                          // sFamilyClass >> 8
    int nPanoseType = 0, nPanoseSerif = 0, nPanoseProportion = 0;  // panose[0], [1], [3]
    bool bFixedWidth = false;                                      // FT_IS_FIXED_WIDTH
    std::vector<int> aStrikes;                                     // bitmap-only faces: strike heights in pixels
    bool operator==(const FaceTables&) const = default;
};

// Opens face nIndex of sFile and reads its tables; false when it cannot be opened.
bool ReadFaceTables(const std::string& sFile, int nIndex, FaceTables& tables);

// True when s contains pszPart, ASCII case ignored.
bool ContainsNoCase(const std::string& s, const char* pszPart);

// The cache file: one line a face, and one line for each set of metrics
// that a face was realised with for the font list. A missing, unreadable or foreign file is
// an empty cache; it is written whole (a temporary file renamed) and only
// when faces were added.
class FaceTableCache {
public:
    explicit FaceTableCache(std::string sPath);
    // The tables of a face: from the cache when its entry is still valid
    // for the file, else read from the face (and kept for Save).
    bool Get(const std::string& sFile, int nIndex, FaceTables& tables);
    // Bytes made from a face (realised metrics) under a key of the caller's,
    // while the face's file is unchanged.
    bool GetMade(const std::string& sFile, int nIndex, const std::string& sKey, std::string& sBytes);
    void PutMade(const std::string& sFile, int nIndex, const std::string& sKey, const std::string& sBytes);
    void Save();
    // Reads the time stamps of files about to be asked for, on several
    // threads (a start-up with thousands of faces waits on them otherwise).
    void StampAhead(const std::vector<std::string>& aFiles);

    // $XDG_CACHE_HOME/tobaxil/face-tables (or ~/.cache/...); empty without either.
    static std::string DefaultPath();

private:
    struct Entry {
        long long nSize = 0, nMtimeNs = 0, nInode = 0;
        FaceTables tables;
    };
    struct FileStamp {
        long long nSize = 0, nMtimeNs = 0, nInode = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Made {
        FileStamp stamp;
        std::string sBytes;
    };
    bool StampOf(const std::string& sFile, FileStamp& stamp);
    std::string m_sPath;
    std::unordered_map<std::string, Entry> m_entries;     // key: file NUL index
    std::unordered_map<std::string, Made> m_made;         // key: file NUL index NUL caller's key
    std::unordered_map<std::string, FileStamp> m_stamps;  // files seen in this process
    bool m_bChanged = false;
};

}  // namespace gdi
