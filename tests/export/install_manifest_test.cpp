// The install's record of what it made: the digest that recognises a file,
// and the reader that keeps only records of the install's own tree.
#include <gtest/gtest.h>

#include <string>

#include "export/install_manifest.h"
#include "export/sha256.h"

using namespace fontexport;

namespace {

const std::string kDigest(64, 'a');

}  // namespace

// The examples of FIPS 180-4 and the lengths around a block's end, where
// the length goes into a second block.
TEST(Sha256, KnownDigests) {
    const struct {
        std::string sText, sDigest;
    } aCases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopq"
         "rstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : aCases) EXPECT_EQ(c.sDigest, Sha256Hex(c.sText)) << c.sText.size() << " bytes";
}

// A record names a file of the tree by a plain name, with its digest; a
// folder absolutely. Anything else is dropped, whatever it names.
TEST(InstallManifest, KeepsOnlyRecordsOfItsOwnTree) {
    const std::string sText =
        "# a comment\n"
        "file ipag ipag.a18.pcf.gz " +
        kDigest +
        "\n"
        "file ipag otb/ipag.u18.otb " +
        kDigest +
        "\n"
        "file - fonts.dir " +
        kDigest +
        "\n"
        "dir /home/u/.local\n"
        "cache /home/u/important.txt\n"
        "file ipag ../../important.txt " +
        kDigest +
        "\n"
        "file ipag /home/u/important.txt " +
        kDigest +
        "\n"
        "file ipag otb/../x " +
        kDigest +
        "\n"
        "file ipag otb/sub/x " +
        kDigest +
        "\n"
        "file ipag .. " +
        kDigest +
        "\n"
        "file ipag.a18 x " +
        kDigest +
        "\n"
        "file ipag x " +
        std::string(63, 'a') +
        "\n"
        "file ipag x " +
        std::string(64, 'A') +
        "\n"
        "file ipag x " +
        kDigest +
        " more\n"
        "file  ipag x " +
        kDigest +
        "\n"
        "file ipag x " +
        kDigest +
        "\r\n"
        "dir relative/x\n"
        "dir /a/../b\n"
        "dir /a/./b\n"
        "dir /a//b\n"
        "dir /a/\n"
        "dir /\n"
        "dir /a\r\n";
    INSTALL_MANIFEST m = ParseManifest(sText);
    ASSERT_EQ(3u, m.aFiles.size());
    EXPECT_EQ("ipag", m.aFiles[0].sName);
    EXPECT_EQ("ipag.a18.pcf.gz", m.aFiles[0].sPath);
    EXPECT_EQ("otb/ipag.u18.otb", m.aFiles[1].sPath);
    EXPECT_EQ("", m.aFiles[2].sName);
    EXPECT_EQ(kDigest, m.aFiles[2].sSha256);
    ASSERT_EQ(1u, m.aDirs.size());
    EXPECT_EQ("/home/u/.local", m.aDirs[0]);

    // Written and read again: the same records.
    INSTALL_MANIFEST again = ParseManifest(ManifestText(m));
    ASSERT_EQ(3u, again.aFiles.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m.aFiles[i].sName, again.aFiles[i].sName);
        EXPECT_EQ(m.aFiles[i].sPath, again.aFiles[i].sPath);
        EXPECT_EQ(m.aFiles[i].sSha256, again.aFiles[i].sSha256);
    }
    EXPECT_EQ(m.aDirs, again.aDirs);
    EXPECT_EQ(ManifestText(m), ManifestText(again));
}

TEST(InstallManifest, RunNames) {
    for (const char* psz : {"ipag", "a", "x-1_(2)"}) EXPECT_TRUE(IsRunName(psz)) << psz;
    for (const char* psz : {"", "ipag.a18", ".", "..", "a/b", "a b", "a\tb", "a\nb"})
        EXPECT_FALSE(IsRunName(psz)) << psz;
}
