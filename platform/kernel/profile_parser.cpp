// The settings-file line parser and editor (see profile_parser.h).
#include "kernel/profile_parser.h"

#include "kernel/codepage.h"

namespace kernel {

namespace {

// The result is a view into s, so it is good only while the caller's text lives. LF is not among
// the blanks: Parse has already split on it, and in a name given to Set it must survive for
// HasLineEnd to refuse.
std::string_view Trim(std::string_view s) {
    const char* kBlanks = " \t\r\v\f";
    size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

bool HasLineEnd(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

// The length test comes first because the loop indexes b by a's length. The casts keep bytes above
// 0x7F from turning negative.
bool ProfileNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii((unsigned char)a[i]) != FoldAscii((unsigned char)b[i])) return false;
    return true;
}

// Sorts one line, without its line end, into header, key or other. The first '=' splits, so " Key
// = a=b " gives the name "Key" and the value "a=b".
ProfileDocument::Line ProfileDocument::Classify(std::string sRaw) {
    Line line;
    std::string_view t = Trim(sRaw);
    if (!t.empty() && t[0] == '[') {
        std::string_view name = t.substr(1);
        size_t e = name.find(']');
        // Text after the bracket is ignored: "[ Main ] x" and "[Main" both name the section
        // "Main".
        if (e != std::string_view::npos) name = name.substr(0, e);
        line.kind = Kind::Section;
        line.sName = std::string(Trim(name));
    } else if (!t.empty() && t[0] != ';') {
        size_t eq = t.find('=');
        // A line such as "=x" has no name and stays Other, so it is kept but never found.
        if (eq != std::string_view::npos && !Trim(t.substr(0, eq)).empty()) {
            line.kind = Kind::Key;
            line.sName = std::string(Trim(t.substr(0, eq)));
            line.sValue = std::string(Trim(t.substr(eq + 1)));
        }
    }
    // This must stay last: t and name are views into sRaw, and the move would leave them dangling.
    line.sRaw = std::move(sRaw);
    return line;
}

void ProfileDocument::Parse(std::string_view sText) {
    m_aLines.clear();
    // Every leading byte-order mark: a file written back then reads the same.
    while (sText.substr(0, 3) == "\xEF\xBB\xBF") sText.remove_prefix(3);
    while (!sText.empty()) {
        size_t e = sText.find('\n');
        std::string_view raw = sText.substr(0, e);
        // A final LF leaves nothing to parse, so "a\nb" and "a\nb\n" both give two lines.
        sText = e == std::string_view::npos ? std::string_view() : sText.substr(e + 1);
        // Text() adds its own CR LF, so a CR left here would be doubled on writing.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        m_aLines.push_back(Classify(std::string(raw)));
    }
}

bool ProfileDocument::Find(std::string_view sSection, std::string_view sKey, std::string& sValue) const {
    bool bIn = false;
    for (const Line& line : m_aLines) {
        // Each header decides afresh, so later blocks of a repeated section are searched too.
        if (line.kind == Kind::Section) bIn = ProfileNamesEqual(line.sName, sSection);
        else if (bIn && line.kind == Kind::Key && ProfileNamesEqual(line.sName, sKey)) {
            sValue = line.sValue;
            return true;
        }
    }
    return false;
}

std::vector<std::string> ProfileDocument::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : m_aLines) {
        if (line.kind != Kind::Section) continue;
        bool bSeen = false;
        // The first spelling wins: "[Main]" followed by "[MAIN]" lists only "Main".
        for (const std::string& n : names) bSeen = bSeen || ProfileNamesEqual(n, line.sName);
        if (!bSeen) names.push_back(line.sName);
    }
    return names;
}

std::vector<std::string> ProfileDocument::KeyNames(std::string_view sSection) const {
    std::vector<std::string> names;
    bool bIn = false;
    for (const Line& line : m_aLines) {
        if (line.kind == Kind::Section) bIn = ProfileNamesEqual(line.sName, sSection);
        if (!bIn || line.kind != Kind::Key) continue;
        bool bSeen = false;
        for (const std::string& n : names) bSeen = bSeen || ProfileNamesEqual(n, line.sName);
        if (!bSeen) names.push_back(line.sName);
    }
    return names;
}

// The value is written with its blanks but read back trimmed: setting " x " writes "key= x ", and
// Find then gives "x".
bool ProfileDocument::Set(std::string_view sSection, std::string_view sKey, std::string_view sValue) {
    sSection = Trim(sSection);
    sKey = Trim(sKey);
    // These names would not read back as given: a section "a]b" would end at "a", a key "a=b"
    // would become "a". Both tests precede any change to the lines.
    if (sSection.empty() || HasLineEnd(sSection) || sSection.find(']') != std::string_view::npos) return false;
    if (sKey.empty() || HasLineEnd(sKey) || sKey.find('=') != std::string_view::npos || sKey[0] == '[' ||
        sKey[0] == ';')
        return false;
    size_t e = sValue.find_first_of("\r\n");
    if (e != std::string_view::npos) sValue = sValue.substr(0, e);
    std::string sLine = std::string(sKey) + "=" + std::string(sValue);

    // An existing key keeps its place and its spelling.
    bool bIn = false;
    // Holds the index of the first matching header; -1 means that the section does not exist.
    long iLastOfSection = -1;
    for (size_t i = 0; i < m_aLines.size(); ++i) {
        Line& line = m_aLines[i];
        if (line.kind == Kind::Section) {
            bIn = ProfileNamesEqual(line.sName, sSection);
            if (bIn && iLastOfSection < 0) iLastOfSection = (long)i;
        } else if (bIn && line.kind == Kind::Key && ProfileNamesEqual(line.sName, sKey)) {
            // The line is rebuilt from its trimmed name, so "Key = 1" set to 2 becomes "Key=2".
            // Stopping at the first match suits Find, which reads that same line.
            line = Classify(line.sName + "=" + std::string(sValue));
            return true;
        }
    }
    if (iLastOfSection >= 0) {
        // After the last non-blank line of the section's first block.
        size_t iInsert = (size_t)iLastOfSection + 1;
        // With the header at 4, a key at 5, a blank line at 6 and the next header at 7, iInsert
        // goes from 5 to 6: the new key lands before the blank line, which still separates the
        // sections.
        for (size_t i = iInsert; i < m_aLines.size() && m_aLines[i].kind != Kind::Section; ++i)
            if (!Trim(m_aLines[i].sRaw).empty()) iInsert = i + 1;
        m_aLines.insert(m_aLines.begin() + (long)iInsert, Classify(sLine));
        return true;
    }
    // A blank line sets the new section apart, unless the document is empty or already ends with
    // one.
    if (!m_aLines.empty() && !Trim(m_aLines.back().sRaw).empty()) m_aLines.push_back(Classify(""));
    m_aLines.push_back(Classify("[" + std::string(sSection) + "]"));
    m_aLines.push_back(Classify(sLine));
    return true;
}

// Removes by moving the surviving lines into a new vector. It does not stop at the first match,
// since a remaining duplicate would then become the value that Find returns.
bool ProfileDocument::RemoveKey(std::string_view sSection, std::string_view sKey) {
    sSection = Trim(sSection);
    sKey = Trim(sKey);
    bool bIn = false, bRemoved = false;
    std::vector<Line> kept;
    for (Line& line : m_aLines) {
        if (line.kind == Kind::Section) bIn = ProfileNamesEqual(line.sName, sSection);
        if (bIn && line.kind == Kind::Key && ProfileNamesEqual(line.sName, sKey)) {
            bRemoved = true;
            continue;
        }
        kept.push_back(std::move(line));
    }
    m_aLines = std::move(kept);
    return bRemoved;
}

bool ProfileDocument::RemoveSection(std::string_view sSection) {
    sSection = Trim(sSection);
    bool bIn = false, bRemoved = false;
    std::vector<Line> kept;
    for (Line& line : m_aLines) {
        if (line.kind == Kind::Section) bIn = ProfileNamesEqual(line.sName, sSection);
        // bIn is already true at the header itself, so the header goes too, along with the
        // comments and blank lines up to the next other section.
        if (bIn) {
            bRemoved = true;
            continue;
        }
        kept.push_back(std::move(line));
    }
    m_aLines = std::move(kept);
    return bRemoved;
}

// Only sRaw is written, so an edit must rebuild the line through Classify rather than change
// sValue. A document read with bare LF ends comes out with CR LF, and an unended last line gains
// an end.
std::string ProfileDocument::Text() const {
    std::string s;
    for (const Line& line : m_aLines) {
        s += line.sRaw;
        s += "\r\n";
    }
    return s;
}

}  // namespace kernel
