// What the font catalogue takes from a face's own tables (OS/2, cmap, BDF
// properties, strikes), read by opening the face, and a cache of it, so
// that a start-up with thousands of faces opens only the new ones. An entry
// holds while its file's size, time stamp and inode are unchanged; once
// they have been checked, while the file's directory is unchanged, which is
// how fontconfig's own cache is kept (a font installed, removed or replaced
// changes the directory), so that a start-up need not read the time stamps
// of thousands of files.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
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

// Makes the directory of a cache file and its parent (~/.cache), as far as
// they are missing, private to the user.
void MakeCacheDirectory(const std::string& sPath);

// s with its ASCII capitals made small (as strcasecmp compares).
std::string FoldAscii(std::string s);
// True when s contains pszPart, ASCII case ignored.
bool ContainsNoCase(const std::string& s, const char* pszPart);

// The cache file: one line a face, and one line for each set of metrics
// that a face was realised with for the font list, each kind sorted by
// face (so that a start-up looks lines up in the file as read, and parses
// only those it asks for). A face's line ends with the stamp its directory
// had when the file's stamps were found unchanged, unless the directory
// had changed too recently for its time stamp to tell a later change. A
// missing, unreadable or foreign file is an empty cache, a line that does
// not parse a missing entry; the file is written whole (a temporary file
// renamed) and only when entries were added, or many were checked anew, or
// its lines were out of order.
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
    // Starts reading the time stamps of files about to be asked for, in
    // that order, on threads of their own (a start-up with thousands of
    // faces waits on them otherwise); asking for one waits for it, or reads
    // it. They end by Save and the destructor.
    void StampAhead(std::vector<std::string> aFiles);
    // False when the directories vouch for so many of nFiles files that
    // reading the others' stamps ahead would not pay.
    bool StampsWanted(size_t nFiles);
    ~FaceTableCache();
    FaceTableCache(const FaceTableCache&) = delete;
    FaceTableCache& operator=(const FaceTableCache&) = delete;

    // $XDG_CACHE_HOME/tobaxil/face-tables (or ~/.cache/...); empty without either.
    static std::string DefaultPath();

private:
    struct FileStamp {
        long long nSize = 0, nMtimeNs = 0, nInode = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct DirStamp {
        long long nMtimeNs = 0, nInode = 0;
        bool bSet = false;  // false: none (the file's stamps must be read)
        bool operator==(const DirStamp&) const = default;
    };
    struct Entry {
        FileStamp stamp;
        FaceTables tables;
        DirStamp dir;
    };
    struct Made {
        FileStamp stamp;
        std::string sBytes;
    };
    // A line of the file as read: its face, the caller's key of made bytes
    // (hexadecimal, as written), and its fields after the face index.
    struct Line {
        std::string_view sFile;
        int nIndex = 0;
        std::string_view sKeyHex;
        std::string_view sFields;
    };
    void Index(std::string_view sText);
    // A face's line after its index, into e; false when it does not parse.
    static bool ParseLine(std::string_view sFields, Entry& e);
    // The last line of the face (and key) whose fields parse, into e or m.
    bool FindEntry(const std::string& sFile, int nIndex, Entry& e) const;
    bool FindMade(const std::string& sFile, int nIndex, std::string_view sKeyHex, Made& m) const;
    bool StampOf(const std::string& sFile, FileStamp& stamp);
    // The file's stamps for made bytes of one of its faces: those its entry
    // holds while the directory vouches for them, else the file's own.
    bool FaceStamp(const std::string& sFile, int nIndex, FileStamp& stamp);
    // The stamp of the file's directory, read once a process: none when it
    // cannot be read or changed too recently to vouch for its files.
    const DirStamp& DirStampOf(std::string_view sFile);
    bool DirVouches(std::string_view sFile, const DirStamp& recorded);
    // A stamp read ahead: kPending until it is read, then kRead or kMissing.
    enum : int { kPending, kRead, kMissing };
    struct AheadStamp {
        std::atomic<int> nState{kPending};
        FileStamp stamp;
    };
    void ReadAhead(size_t i);
    // The files with a cached line that their directory vouches for (found
    // once: the lines and the directories' stamps stay as they are).
    const std::vector<std::string_view>& VouchedFiles();
    // The face's entry, read anew or from its cached line.
    bool EntryOf(const std::string& sFile, int nIndex, Entry& e) const;
    void EndStampAhead();
    std::string m_sPath;
    std::string m_sText;                                               // the file as read
    std::vector<Line> m_aLines, m_aMadeLines;                          // sorted by face (and key)
    std::map<std::pair<std::string, int>, Entry> m_entries;            // read anew: file, index
    std::map<std::tuple<std::string, int, std::string>, Made> m_made;  // made anew: file, index, key (hex)
    std::unordered_map<std::string, FileStamp> m_stamps;               // files seen in this process
    std::unordered_map<std::string, DirStamp> m_dirStamps;             // directories seen in this process
    std::string m_sLastDir;                                            // the last one asked for
    const DirStamp* m_pLastDir = nullptr;
    std::optional<std::vector<std::string_view>> m_aVouched;
    std::vector<std::string> m_aAheadFiles;
    std::unique_ptr<AheadStamp[]> m_aAhead;                  // m_aAheadFiles' stamps
    std::unordered_map<std::string_view, size_t> m_aheadOf;  // file -> m_aAhead index
    std::atomic<size_t> m_nNextAhead{0};                     // the next file to read
    std::vector<std::thread> m_aAheadThreads;
    bool m_bChanged = false;
    size_t m_nDirStamped = 0;  // entries unchanged but for their directory's stamp
};

}  // namespace gdi
