// The font catalogue built with the face-table cache is the one built by
// opening every face of the test configuration, cold and warm, and a cache
// entry is used only while its file is unchanged.
#include "gdi/font_catalog.h"
#include "gdi/face_tables.h"
#include "gdi_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using CacheFile = gditest::TempCacheFile;
using gditest::ReadAll;

// The catalogue as the program builds it, with a cache of no file (every
// face read) or with the cache file.
std::vector<gdi::FamilyInfo> CatalogOfOpenedFaces() {
    gdi::FaceTableCache none("");
    return gdi::BuildCatalog(none);
}
std::vector<gdi::FamilyInfo> CatalogWithCache(const std::string& sPath) {
    gdi::FaceTableCache cache(sPath);
    return gdi::BuildCatalog(cache);
}

// Rewrites field nField (0: the face index, after the file name and a tab)
// of every entry with fChange.
template <typename F>
void EditEntries(const std::string& sPath, int nField, F fChange) {
    std::istringstream in(ReadAll(sPath));
    std::string sLine, sOut;
    std::getline(in, sLine);
    sOut = sLine + "\n";
    while (std::getline(in, sLine)) {
        size_t nTab = sLine.find('\t');
        std::istringstream fields(sLine.substr(nTab + 1));
        std::vector<std::string> as;
        for (std::string s; fields >> s;) as.push_back(s);
        as[(size_t)nField] = fChange(as[(size_t)nField]);
        sOut += sLine.substr(0, nTab + 1);
        for (size_t i = 0; i < as.size(); ++i) sOut += (i ? " " : "") + as[i];
        sOut += "\n";
    }
    std::ofstream(sPath) << sOut;
}

TEST(FontCatalog, CachedTablesGiveTheCatalogOfOpenedFaces) {
    const std::vector<gdi::FamilyInfo> aOpened = CatalogOfOpenedFaces();
    ASSERT_GE(aOpened.size(), 4u);
    CacheFile cache;
    EXPECT_EQ(CatalogWithCache(cache.sPath), aOpened);  // cold: faces read, cache written
    ASSERT_TRUE(std::filesystem::exists(cache.sPath));
    EXPECT_EQ(CatalogWithCache(cache.sPath), aOpened);  // warm: tables from the cache
}

// Takes the directory's stamp ("@mtime inode", the last fields) off every
// entry, as an earlier version wrote them.
void DropDirStamps(const std::string& sPath) {
    std::istringstream in(ReadAll(sPath));
    std::string sLine, sOut;
    while (std::getline(in, sLine)) {
        size_t nAt = sLine.find(" @");
        sOut += (nAt == std::string::npos ? sLine : sLine.substr(0, nAt)) + "\n";
    }
    std::ofstream(sPath) << sOut;
}

// Entries without their directory's stamp are checked by their file's own.
TEST(FontCatalog, CacheEntriesAreUsedOnlyForUnchangedFiles) {
    const std::vector<gdi::FamilyInfo> aOpened = CatalogOfOpenedFaces();
    constexpr int kSizeField = 1, kMtimeField = 2, kCharSetsField = 7;
    struct Case {
        const char* pszWhat;
        int nStampField;  // -1: the stamps stay as they are
        bool bCacheUsed;
    } aCases[] = {
        {"stamps unchanged: the (planted) cached tables are used", -1, true},
        {"another time stamp: the face is read again", kMtimeField, false},
        {"another size: the face is read again", kSizeField, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        CacheFile cache;
        CatalogWithCache(cache.sPath);
        DropDirStamps(cache.sPath);
        // Every face claims the symbol set only: a catalogue that shows it
        // took its character sets from the cache.
        EditEntries(cache.sPath, kCharSetsField, [](const std::string&) { return std::string("2"); });
        if (c.nStampField >= 0)
            EditEntries(cache.sPath, c.nStampField,
                        [](const std::string& s) { return std::to_string(std::stoll(s) + 1); });
        std::vector<gdi::FamilyInfo> aCached = CatalogWithCache(cache.sPath);
        ASSERT_EQ(aCached.size(), aOpened.size());
        if (c.bCacheUsed) {
            EXPECT_NE(aCached, aOpened);
            EXPECT_EQ(aCached[0].aFaces[0].nCharSets, (uint32_t)gdi::CSB_SYMBOL);
        } else {
            EXPECT_EQ(aCached, aOpened);
        }
    }
}

// Once its file's stamps were found unchanged, an entry holds while its
// directory is unchanged, as fontconfig's own cache does: a file replaced
// (renamed over) or added changes the directory, and the file's stamps are
// read again; a directory changed moments ago does not vouch for its files.
TEST(FontCatalog, AnEntryHoldsWhileItsDirectoryIsUnchanged) {
    namespace fs = std::filesystem;
    const std::vector<gdi::FamilyInfo> aOpened = CatalogOfOpenedFaces();
    ASSERT_FALSE(aOpened.empty());
    const std::string sFont = aOpened[0].aFaces[0].sFile;
    gdi::FaceTables tRead;
    ASSERT_TRUE(gdi::ReadFaceTables(sFont, 0, tRead));
    auto settle = [](const std::string& sDir, int nHoursAgo) {  // as if changed then
        struct timespec aTimes[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600 * nHoursAgo, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, sDir.c_str(), aTimes, 0), 0);
    };
    auto replace = [&](const std::string& sFile) {
        fs::copy_file(sFont, sFile + ".new");
        fs::rename(sFile + ".new", sFile);
    };
    auto add = [&](const std::string& sFile) { fs::copy_file(sFont, sFile + ".2"); };
    struct Case {
        const char* pszWhat;
        std::function<void(const std::string& sFile)> change;  // after the entry was checked
        bool bSettleAfter;                                     // the directory's change an hour old
        bool bCacheUsed;
    } aCases[] = {
        {"nothing changed", [](const std::string&) {}, false, true},
        {"the file rewritten in place: the directory does not show it, the entry holds",
         [&](const std::string& sFile) { fs::copy_file(sFont, sFile, fs::copy_options::overwrite_existing); }, false,
         true},
        {"the file replaced by another renamed over it", replace, true, false},
        {"another file added beside it", add, true, true},
        {"another file added moments ago", add, false, true},
        {"the file replaced moments ago", replace, false, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        CacheFile cache;
        const std::string sFontDir = cache.sDir + "/fonts",
                          sFile = sFontDir + "/" + fs::path(sFont).filename().string();
        fs::create_directories(sFontDir);
        fs::copy_file(sFont, sFile);
        settle(sFontDir, 2);
        gdi::FaceTables t;
        for (int nPass = 0; nPass < 2; ++nPass) {  // read from the face, then checked by the file's stamps
            gdi::FaceTableCache tables(cache.sPath);
            ASSERT_TRUE(tables.Get(sFile, 0, t));
            tables.Save();
        }
        ASSERT_NE(ReadAll(cache.sPath).find(" @"), std::string::npos);
        EditEntries(cache.sPath, 7, [](const std::string&) { return std::string("2"); });  // the symbol set only
        {
            gdi::FaceTableCache tables(cache.sPath);
            tables.PutMade(sFile, 0, "metrics", "made");
            tables.Save();
        }
        c.change(sFile);
        if (c.bSettleAfter) settle(sFontDir, 1);
        gdi::FaceTableCache tables(cache.sPath);
        ASSERT_TRUE(tables.Get(sFile, 0, t));
        EXPECT_EQ(t.nCharSets, c.bCacheUsed ? (uint32_t)gdi::CSB_SYMBOL : tRead.nCharSets);
        std::string sMade;  // bytes made from the face hold as its entry does
        EXPECT_EQ(tables.GetMade(sFile, 0, "metrics", sMade) && sMade == "made", c.bCacheUsed);
    }
    // A directory changed moments ago may change again within the same time
    // stamp: its entries are written without it.
    CacheFile cache;
    const std::string sFile = cache.sDir + "/" + fs::path(sFont).filename().string();
    fs::copy_file(sFont, sFile);
    for (int nPass = 0; nPass < 2; ++nPass) {
        gdi::FaceTables t;
        gdi::FaceTableCache tables(cache.sPath);
        ASSERT_TRUE(tables.Get(sFile, 0, t));
        tables.Save();
    }
    EXPECT_EQ(ReadAll(cache.sPath).find(" @"), std::string::npos);
}

// The lines of the cache file after its header.
std::vector<std::string> Lines(const std::string& sPath) {
    std::istringstream in(ReadAll(sPath));
    std::vector<std::string> as;
    std::string sLine;
    std::getline(in, sLine);
    while (std::getline(in, sLine)) as.push_back(sLine);
    return as;
}

// What the cache file holds matters line by line: its order, a copy of a
// face's line, a line cut short, a last line without its end.
TEST(FontCatalog, CacheLinesAreFoundInAnyOrderAndTheLastValidLineOfAFaceCounts) {
    using Text =
        std::function<std::string(const std::vector<std::string>& aRead, const std::vector<std::string>& aPlanted)>;
    auto each = [](const std::vector<std::string>& a, const std::function<std::string(size_t)>& f) {
        std::string s;
        for (size_t i = 0; i < a.size(); ++i) s += f(i);
        return s;
    };
    auto cut = [](const std::string& s) { return s.substr(0, s.rfind(' ')); };  // without its last field
    const std::vector<gdi::FamilyInfo> aOpened = CatalogOfOpenedFaces();
    struct Case {
        const char* pszWhat;
        Text text;
        bool bCacheUsed;
    } aCases[] = {
        {"the lines in reverse order",
         [&](auto&, auto& aP) { return each(aP, [&](size_t i) { return aP[aP.size() - 1 - i] + "\n"; }); }, true},
        {"the last line without its end of line",
         [&](auto&, auto& aP) {
             std::string s = each(aP, [&](size_t i) { return aP[i] + "\n"; });
             return s.substr(0, s.size() - 1);
         },
         true},
        {"each line followed by a copy cut short",
         [&](auto&, auto& aP) { return each(aP, [&](size_t i) { return aP[i] + "\n" + cut(aP[i]) + "\n"; }); }, true},
        {"each line read followed by the planted one",
         [&](auto& aR, auto& aP) { return each(aP, [&](size_t i) { return aR[i] + "\n" + aP[i] + "\n"; }); }, true},
        {"each planted line followed by the one read",
         [&](auto& aR, auto& aP) { return each(aP, [&](size_t i) { return aP[i] + "\n" + aR[i] + "\n"; }); }, false},
        {"each line cut short", [&](auto&, auto& aP) { return each(aP, [&](size_t i) { return cut(aP[i]) + "\n"; }); },
         false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        CacheFile cache;
        CatalogWithCache(cache.sPath);
        const std::vector<std::string> aRead = Lines(cache.sPath);
        ASSERT_FALSE(aRead.empty());
        EditEntries(cache.sPath, 7, [](const std::string&) { return std::string("2"); });  // the symbol set only
        const std::vector<std::string> aPlanted = Lines(cache.sPath);
        std::ofstream(cache.sPath) << "tobaxil-face-tables 1\n" << c.text(aRead, aPlanted);
        for (int nBuild = 0; nBuild < 2; ++nBuild) {  // as the file was left, then as the first build wrote it
            std::vector<gdi::FamilyInfo> aCached = CatalogWithCache(cache.sPath);
            ASSERT_EQ(aCached.size(), aOpened.size());
            if (c.bCacheUsed) EXPECT_EQ(aCached[0].aFaces[0].nCharSets, (uint32_t)gdi::CSB_SYMBOL);
            else EXPECT_EQ(aCached, aOpened);
        }
    }
}

// Time stamps read ahead on threads (as for thousands of installed files)
// are those of their files, for files asked for before, after and while the
// threads read them: the cached tables are used.
TEST(FontCatalog, StampsReadAheadFindTheCachedTables) {
    const std::vector<gdi::FamilyInfo> aOpened = CatalogOfOpenedFaces();
    CacheFile cache;
    CatalogWithCache(cache.sPath);
    EditEntries(cache.sPath, 7, [](const std::string&) { return std::string("2"); });  // the symbol set only
    std::vector<std::string> aFiles;
    for (int i = 0; i < 3000; ++i) aFiles.push_back(cache.sDir + "/missing-" + std::to_string(i) + ".ttf");
    for (const auto& fam : aOpened)
        for (const auto& face : fam.aFaces)
            if (std::find(aFiles.begin(), aFiles.end(), face.sFile) == aFiles.end()) aFiles.push_back(face.sFile);
    gdi::FaceTableCache tables(cache.sPath);
    tables.StampAhead(aFiles);
    gdi::FaceTables t, tRead;
    EXPECT_FALSE(tables.Get(cache.sDir + "/missing-2999.ttf", 0, t));
    for (const auto& fam : aOpened)
        for (const auto& face : fam.aFaces) {
            ASSERT_TRUE(tables.Get(face.sFile, face.nIndex, t)) << face.sFile;
            ASSERT_TRUE(gdi::ReadFaceTables(face.sFile, face.nIndex, tRead));
            EXPECT_EQ(t.nCharSets, (uint32_t)gdi::CSB_SYMBOL) << face.sFile;
            t.nCharSets = tRead.nCharSets;
            EXPECT_EQ(t, tRead) << face.sFile;
        }
    EXPECT_FALSE(tables.Get(cache.sDir + "/missing-0.ttf", 0, t));
}

}  // namespace
