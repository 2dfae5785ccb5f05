// The settings-file (private profile) format, on a buffer, apart from file
// I/O: sections in brackets, key=value lines, CR LF line ends when written.
//
// Reading is tolerant: LF or CR LF line ends, lines of any length, blanks
// around names and values, section and key names without regard to ASCII
// case, a header without its closing bracket, lines that are neither header
// nor key (kept but ignored), comments starting with ';', keys before the
// first section (kept, never found). A section that appears twice is one
// section; the first occurrence of a key wins.
//
// Editing keeps every other line as it was, so a rewrite changes only what
// was set or removed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kernel {

class ProfileDocument {
public:
    // Replaces the content by the parsed text (any bytes; never fails).
    void Parse(std::string_view sText);
    // The value of a key (blanks around it removed); false when the section
    // or the key is missing.
    bool Find(std::string_view sSection, std::string_view sKey, std::string& sValue) const;
    // Section names in file order, each once.
    std::vector<std::string> SectionNames() const;
    // Key names of a section in file order, each once.
    std::vector<std::string> KeyNames(std::string_view sSection) const;
    // Sets a key, creating the section or the key as needed. A value is cut
    // at its first CR or LF. False (and no change) for a name that cannot be
    // written: empty, with a line end, a key with '=' or starting with '[' or
    // ';', a section with ']'.
    bool Set(std::string_view sSection, std::string_view sKey, std::string_view sValue);
    // Removes every occurrence of the key in the section; false when none.
    bool RemoveKey(std::string_view sSection, std::string_view sKey);
    // Removes the section with all its lines; false when missing.
    bool RemoveSection(std::string_view sSection);
    // The whole document, every line ended by CR LF.
    std::string Text() const;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string sRaw;
        Kind kind = Kind::Other;
        std::string sName;   // section or key name, trimmed
        std::string sValue;  // key value, trimmed
    };
    static Line Classify(std::string sRaw);

    std::vector<Line> m_aLines;
};

// True when two names are equal without regard to ASCII case.
bool ProfileNamesEqual(std::string_view a, std::string_view b);

}  // namespace kernel
