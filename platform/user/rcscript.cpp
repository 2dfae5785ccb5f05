// The resource script reader (see rcscript.h).
//
// Grammar (keywords without regard to case; BEGIN/END and { } alike):
//   script     := statement*
//   statement  := name DIALOG[EX] loadopt* expr "," expr "," expr "," expr
//                   header* BEGIN control* END
//               | name ICON loadopt* string
//               | anything else: its line's tokens, and a block that follows
//   header     := STYLE expr | CAPTION string | FONT expr "," string ("," expr)*
//               | (EXSTYLE | MENU | CLASS) (string | expr) | "," expr
//   control    := kind (string | expr) "," expr "," expr "," expr "," expr "," expr
//                   ["," style ["," expr]]              (LTEXT ... GROUPBOX)
//               | (EDITTEXT | COMBOBOX) expr "," expr "," expr "," expr "," expr ["," style ...]
//               | ICON (string | expr) "," expr "," expr "," expr ["," expr "," expr] ...
//               | CONTROL (string | expr) "," expr "," (string | ident) "," style
//                   "," expr "," expr "," expr "," expr ["," expr]
//   style      := [NOT] primary ("|" [NOT] primary)*
//   expr       := [NOT] primary (("|" | "+") [NOT] primary)*
//   primary    := number | symbol | "-" primary | "~" primary | "(" expr ")"
// Preprocessor lines: #include "embedded.h" (its #defines only) and
// "#define NAME number". Numbers and every value computed from them stay
// within 32 bits, and primaries nest at most kMaxNesting deep: anything
// else is a syntax error, so that any input is read safely.
#include "user/rcscript.h"
#include "user/resources.h"
#include "gdi/gdi_surface.h"
#include "kernel/codepage.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <strings.h>

namespace user {

namespace {

// END is the kind of the empty token that the parser gets past the last one. PUNCT tokens hold one
// character each, so "||" would be two of them.
enum class TOK { END, IDENT, NUMBER, STRING, PUNCT };

struct TOKEN {
    TOK kind = TOK::END;
    std::string s;  // identifier, string contents (code page 932) or punctuation
    long lValue = 0;
    // The lexer only marks such a number. Primary refuses it when a value is needed, so a huge
    // number inside a statement that is skipped does not spoil the script.
    bool bTooLarge = false;  // a number beyond 32 bits (lValue is then 0)
    // The line where the token starts; a string that runs over several lines keeps the first.
    int nLine = 0;
};

// Numbers and values of expressions: 32 bits, signed or not (styles use the
// top bit). Beyond it a value means nothing to a template.
constexpr long kMaxValue = 0xFFFFFFFFL;
// The largest sum, 0xFFFFFFFF + 0xFFFFFFFF = 0x1FFFFFFFE, must be held exactly so that Expression
// can add first and test the range afterwards. A platform with a 32-bit long stops here at compile
// time.
static_assert(sizeof(long) >= 8, "sums of two 32-bit values must fit a long");
bool InRange(long l) { return l >= -kMaxValue && l <= kMaxValue; }

// Reads a number of the script at psz (decimal, 0x hex or 0 octal, a
// trailing L or U ignored); false when it does not fit 32 bits. *ppEnd is
// past it.
bool ReadNumber(const char* psz, const char** ppEnd, long& l) {
    char* pEnd = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // make a good number look too large.
    errno = 0;
    unsigned long long u = strtoull(psz, &pEnd, 0);
    // Two tests are needed: ERANGE catches what does not fit 64 bits, the comparison what fits 64
    // but not 32. 0xFFFFFFFF passes; 0x100000000 fails and gives 0.
    bool bOk = errno != ERANGE && u <= (unsigned long long)kMaxValue;
    l = bOk ? (long)u : 0;
    while (*pEnd == 'L' || *pEnd == 'l' || *pEnd == 'U' || *pEnd == 'u') ++pEnd;
    *ppEnd = pEnd;
    return bOk;
}

// Turns the text into tokens in one pass and collects the #defines on the way. The map is shared
// with the lexers of included headers, so their names land in the same place. No token is replaced
// by its value here: the parser looks names up once the whole text is read.
class LEXER {
public:
    LEXER(const std::string& s, std::map<std::string, long>& defines, int nDepth)
            : m_s(s), m_defines(defines), m_nDepth(nDepth) {}

    // Reads all tokens, handling preprocessor lines on the way.
    bool Run(std::vector<TOKEN>& aTokens, std::string* psError) {
        while (m_i < m_s.size()) {
            char c = m_s[m_i];
            if (c == '\n') {
                ++m_nLine;
                ++m_i;
                m_bLineStart = true;
                continue;
            }
            if (isspace((unsigned char)c)) {
                ++m_i;
                continue;
            }
            if (c == '/' && Peek(1) == '/') {
                SkipLine();
                continue;
            }
            if (c == '/' && Peek(1) == '*') {
                m_i += 2;
                // Newlines inside the comment are counted here, since the main loop does not see
                // them; otherwise the lines in later error messages would be too low.
                while (m_i < m_s.size() && !(m_s[m_i] == '*' && Peek(1) == '/')) {
                    if (m_s[m_i] == '\n') ++m_nLine;
                    ++m_i;
                }
                // Skips the closing mark. For an unclosed comment this puts m_i past the end,
                // which is why the loops compare with < and not with !=.
                m_i += 2;
                continue;
            }
            // A directive may follow spaces and comments on its line, as neither clears
            // m_bLineStart. After a token on the same line, '#' is plain punctuation.
            if (c == '#' && m_bLineStart) {
                if (!Directive(aTokens, psError)) return false;
                continue;
            }
            m_bLineStart = false;
            TOKEN t;
            t.nLine = m_nLine;
            if (c == '"') {
                t.kind = TOK::STRING;
                std::string sUtf8;
                ++m_i;
                while (m_i < m_s.size()) {
                    char d = m_s[m_i++];
                    if (d == '"') {
                        // A doubled quote stands for one quote and the string goes on: "a""b"
                        // holds a"b.
                        if (m_i < m_s.size() && m_s[m_i] == '"') {
                            sUtf8 += '"';
                            ++m_i;
                            continue;
                        }
                        break;
                    }
                    if (d == '\\' && m_i < m_s.size()) {
                        char e = m_s[m_i++];
                        // Only \n and \t are special; otherwise the backslash is dropped and the
                        // character after it kept. A backslash in a path must therefore be
                        // doubled: "a\\b" gives a\b, while "a\b" gives ab.
                        sUtf8 += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                        continue;
                    }
                    if (d == '\n') ++m_nLine;
                    sUtf8 += d;
                }
                // Text that cannot be converted is kept as the bytes the script has, rather than
                // failing the whole script.
                if (!kernel::Utf8ToCp932(sUtf8, t.s)) t.s = sUtf8;
            } else if (isdigit((unsigned char)c)) {
                t.kind = TOK::NUMBER;
                const char* pEnd = nullptr;
                // Reading from c_str() gives strtoull a terminating null, so a number at the very
                // end of the text stops there.
                t.bTooLarge = !ReadNumber(m_s.c_str() + m_i, &pEnd, t.lValue);
                m_i = (size_t)(pEnd - m_s.c_str());
            } else if (isalpha((unsigned char)c) || c == '_') {
                t.kind = TOK::IDENT;
                while (m_i < m_s.size() && (isalnum((unsigned char)m_s[m_i]) || m_s[m_i] == '_')) t.s += m_s[m_i++];
            } else {
                t.kind = TOK::PUNCT;
                t.s = c;
                ++m_i;
            }
            aTokens.push_back(t);
        }
        return true;
    }

    int m_nLine = 1;

private:
    // Gives '\0' past the end, so looking ahead needs no test of its own.
    char Peek(size_t n) const { return m_i + n < m_s.size() ? m_s[m_i + n] : '\0'; }
    // Stops on the newline without taking it: Run must still see it to count the line and to set
    // m_bLineStart.
    void SkipLine() {
        while (m_i < m_s.size() && m_s[m_i] != '\n') ++m_i;
    }
    std::string RestOfLine() {
        size_t nStart = m_i;
        SkipLine();
        return m_s.substr(nStart, m_i - nStart);
    }

    // Handles one line that starts with '#'. Include and define have an effect; other directives
    // are passed over, so both branches of an #if are read. False means a #define whose number is
    // too large, here or in a header.
    bool Directive(std::vector<TOKEN>& aTokens, std::string* psError) {
        int nLine = m_nLine;
        ++m_i;
        std::string sLine = RestOfLine();
        size_t k = 0;
        auto skipSpace = [&] {
            while (k < sLine.size() && isspace((unsigned char)sLine[k])) ++k;
        };
        auto word = [&] {
            std::string w;
            while (k < sLine.size() && (isalnum((unsigned char)sLine[k]) || sLine[k] == '_')) w += sLine[k++];
            return w;
        };
        skipSpace();
        std::string sWhat = word();
        skipSpace();
        if (sWhat == "include") {
            char cOpen = k < sLine.size() ? sLine[k] : '\0';
            char cClose = cOpen == '<' ? '>' : '"';
            // Without a closing mark find gives npos, also when k + 1 lies beyond the line, and
            // the directive is ignored.
            size_t nEnd = sLine.find(cClose, k + 1);
            if (nEnd == std::string::npos) return true;
            std::string sFile = sLine.substr(k + 1, nEnd - k - 1);
            // Embedded files are looked up by their bare name: "../res/ids.h" becomes "ids.h".
            size_t nSlash = sFile.find_last_of("/\\");
            if (nSlash != std::string::npos) sFile = sFile.substr(nSlash + 1);
            const EMBEDDED_FILE* pFile = FindEmbeddedFile(sFile.c_str());
            // windows.h and other headers that are not embedded are known already.
            if (!pFile || m_nDepth > 8) return true;
            std::string sText(reinterpret_cast<const char*>(pFile->pbyData), pFile->cbData);
            // The inner lexer refers to sText, which lives until Run returns. It counts lines from
            // 1, so an error it reports names a line of the header, not of the script.
            LEXER inner(sText, m_defines, m_nDepth + 1);
            std::vector<TOKEN> aIgnored;  // headers contribute their defines only
            return inner.Run(aIgnored, psError);
        }
        if (sWhat == "define") {
            std::string sName = word();
            skipSpace();
            std::string sValue = sLine.substr(k);
            // "(x)" and "x" forms of a number, signed; anything else is ignored.
            std::string v;
            // Spaces and parentheses go before the comment is cut off: "( -1 ) // none" becomes
            // "-1//none", then "-1". The sign is split off below because ReadNumber gets digits
            // only.
            for (char c : sValue)
                if (!isspace((unsigned char)c) && c != '(' && c != ')') v += c;
            size_t nComment = v.find("//");
            if (nComment != std::string::npos) v = v.substr(0, nComment);
            bool bNegative = !v.empty() && v[0] == '-';
            if (v.size() > (bNegative ? 1u : 0u) && isdigit((unsigned char)v[bNegative ? 1 : 0])) {
                const char* pEnd = nullptr;
                long l = 0;
                bool bFits = ReadNumber(v.c_str() + (bNegative ? 1 : 0), &pEnd, l);
                // *pEnd is '\0' only if the value is a number from end to end. "(1+2)" has become
                // "1+2", stops at '+' and defines nothing; only a complete number that is too
                // large is an error.
                if (*pEnd == '\0' && !bFits) {
                    if (psError)
                        *psError = "resource script: syntax error at line " + std::to_string(nLine) +
                                   ": expected a number of at most 32 bits";
                    return false;
                }
                if (*pEnd == '\0') m_defines[sName] = bNegative ? -l : l;
            } else if (!v.empty() && m_defines.count(v)) {
                m_defines[sName] = m_defines[v];
            }
        }
        (void)aTokens;
        return true;
    }

    // A reference, not a copy: the text must outlive the lexer.
    const std::string& m_s;
    std::map<std::string, long>& m_defines;
    int m_nDepth;
    size_t m_i = 0;
    bool m_bLineStart = true;
};

// The kind is tested too, so a caption such as "END" in quotes does not close a block.
bool IsKeyword(const TOKEN& t, const char* psz) { return t.kind == TOK::IDENT && strcasecmp(t.s.c_str(), psz) == 0; }

// A recursive descent parser with one position, m_i, in the token list. A method that reads
// something moves m_i past it. On a syntax error Fail notes what was expected, false goes up
// through the callers, and Run makes the message from the note.
class PARSER {
public:
    PARSER(std::vector<TOKEN>& a, std::map<std::string, long>& d) : m_a(a), m_defines(d) {}

    bool Run(RESOURCE_SCRIPT& script, std::string* psError) {
        while (!AtEnd()) {
            size_t nStart = m_i;
            // Statements read before the error stay in script; the one that failed adds nothing,
            // as dialogs and icons are appended only when complete.
            if (!Statement(script)) {
                if (psError) {
                    *psError = "resource script: syntax error at line " + std::to_string(m_nErrorLine);
                    if (!m_sExpected.empty()) *psError += ": expected " + m_sExpected;
                }
                return false;
            }
            // Each pass must move on by at least one token, or the loop would not end.
            if (m_i == nStart) ++m_i;
        }
        return true;
    }

private:
    // Deeper nesting of primaries is refused: real scripts nest a style two
    // or three deep, and the bound keeps the reader's stack small for any
    // input.
    static constexpr int kMaxNesting = 32;

    // Notes what the parser expected where it stopped (the current token's
    // line unless nLine names another); always false.
    bool Fail(const std::string& sExpected, int nLine = 0) {
        m_sExpected = sExpected;
        m_nErrorLine = nLine ? nLine : !AtEnd() ? Cur().nLine : (m_a.empty() ? 1 : m_a.back().nLine);
        return false;
    }
    bool Need(const char* psz) { return Accept(psz) || Fail(std::string("'") + psz + "'"); }

    bool AtEnd() const { return m_i >= m_a.size(); }
    // Past the end this is an END token with an empty string, which matches no keyword or
    // punctuation, so callers may test it without asking AtEnd first.
    const TOKEN& Cur() const {
        static const TOKEN s_end;
        return m_i < m_a.size() ? m_a[m_i] : s_end;
    }
    const TOKEN& At(size_t n) const {
        static const TOKEN s_end;
        return m_i + n < m_a.size() ? m_a[m_i + n] : s_end;
    }
    bool IsPunct(const char* psz) const { return Cur().kind == TOK::PUNCT && Cur().s == psz; }
    bool Accept(const char* psz) {
        if (!IsPunct(psz)) return false;
        ++m_i;
        return true;
    }
    bool IsBegin() const { return IsKeyword(Cur(), "BEGIN") || IsPunct("{"); }
    bool IsEndBlock() const { return IsKeyword(Cur(), "END") || IsPunct("}"); }

    // The script's own #defines come before the built-in table, so a script can give a known
    // symbol another value. Unlike keywords, symbols match case. The table ends at an entry
    // without a name.
    bool Symbol(const std::string& s, long& l) const {
        auto it = m_defines.find(s);
        if (it != m_defines.end()) {
            l = it->second;
            return true;
        }
        for (const RC_SYMBOL* p = g_aRcSymbols; p->pszName; ++p)
            if (s == p->pszName) {
                l = p->lValue;
                return true;
            }
        return false;
    }

    // A primary value: number, symbol, -value, ~value or (expression).
    bool Primary(long& l) {
        if (m_nNesting >= kMaxNesting) return Fail("at most " + std::to_string(kMaxNesting) + " nested values");
        ++m_nNesting;
        bool bOk = NestedPrimary(l);
        --m_nNesting;
        return bOk;
    }
    bool NestedPrimary(long& l) {
        // The comma operator makes the result true after the assignment; without it a value of 0
        // would count as a failure. The sign takes one primary only: -1|2 is (-1)|2.
        if (Accept("-")) return Primary(l) && (l = -l, true);
        // The mask keeps the result within 32 bits: ~0 gives 0xFFFFFFFF instead of -1, and
        // ~0xFFFFFFFF gives 0 instead of a value out of range.
        if (Accept("~")) return Primary(l) && (l = ~l & kMaxValue, true);
        if (Accept("(")) return Expression(l) && Need(")");
        const TOKEN& t = Cur();
        if (t.kind == TOK::NUMBER) {
            if (t.bTooLarge) return Fail("a number of at most 32 bits");
            l = t.lValue;
            ++m_i;
            return true;
        }
        if (t.kind == TOK::IDENT && Symbol(t.s, l)) {
            ++m_i;
            return true;
        }
        if (t.kind == TOK::IDENT) return Fail("a number or a known symbol, not '" + t.s + "'");
        return Fail("a number, a symbol, '-', '~' or '('");
    }
    // Terms joined by |, + and -; NOT clears its term from what came before.
    bool Expression(long& l) {
        bool bFirst = true;
        l = 0;
        for (;;) {
            bool bNot = false;
            if (IsKeyword(Cur(), "NOT")) {
                bNot = true;
                ++m_i;
            }
            long v = 0;
            if (!Primary(v)) return false;
            if (bNot) l &= ~v;
            else if (bFirst) l = v;
            else l |= v;
            bFirst = false;
            if (Accept("|")) continue;
            // The sum takes in everything read so far, not just the last term: "1 | 2 + 1" is (1 |
            // 2) + 1 = 4.
            if (Accept("+")) {
                long w;
                // Kept before Primary moves on, so that an error names the operand's line and not
                // that of the token after it.
                int nLine = Cur().nLine;
                if (!Primary(w)) return false;
                l += w;  // both within 32 bits: no overflow of a 64-bit long
                if (!InRange(l)) return Fail("a sum of at most 32 bits", nLine);
                if (!Accept("|")) return true;
                continue;
            }
            return true;
        }
    }
    // A style added to a default: "NOT X" removes X from it.
    bool StyleOnto(DWORD& dwStyle) {
        for (;;) {
            bool bNot = false;
            if (IsKeyword(Cur(), "NOT")) {
                bNot = true;
                ++m_i;
            }
            long v = 0;
            if (!Primary(v)) return false;
            if (bNot) dwStyle &= ~(DWORD)v;
            else dwStyle |= (DWORD)v;
            if (!Accept("|")) return true;
        }
    }
    bool Int(int& n) {
        long l = 0;
        if (!Expression(l)) return false;
        // A value above the range of int wraps: 0xFFFFFFFF becomes -1. On failure n keeps what it
        // had.
        n = (int)l;
        return true;
    }
    bool Comma() { return Need(","); }
    // False without a call to Fail, because callers that also accept a number try Expression next.
    // Where only a string will do, NeedText notes the error.
    bool Text(std::string& s) {
        if (Cur().kind == TOK::STRING) {
            s = Cur().s;
            ++m_i;
            return true;
        }
        return false;
    }
    bool NeedText(std::string& s) { return Text(s) || Fail("a string"); }
    // A name: identifier (maybe a #define), number or string.
    void Name(std::string& s, int& nId) {
        const TOKEN& t = Cur();
        long l = -1;
        // A number gives an id and no name, a #defined identifier gives both, and anything else
        // gives a name with id -1. FindNamed relies on this: it can find a #defined resource by
        // either.
        if (t.kind == TOK::NUMBER) {
            nId = (int)t.lValue;
            s.clear();
        } else if (t.kind == TOK::IDENT && m_defines.count(t.s)) {
            // Cannot fail: the name was just found in m_defines, where Symbol looks first.
            Symbol(t.s, l);
            nId = (int)l;
            s = t.s;
        } else {
            s = t.s;
            nId = -1;
        }
        ++m_i;
    }
    void SkipLoadOptions() {
        static const char* s_aOptions[] = {"DISCARDABLE", "MOVEABLE", "FIXED",     "PURE",
                                           "IMPURE",      "PRELOAD",  "LOADONCALL"};
        // Goes round until a pass finds no option, so they may come in any order and number.
        for (bool bAgain = true; bAgain;) {
            bAgain = false;
            for (const char* psz : s_aOptions)
                if (IsKeyword(Cur(), psz)) {
                    ++m_i;
                    bAgain = true;
                }
        }
    }
    // Called with the current token at the opening BEGIN. For a menu with one popup the depth goes
    // 1, 2, 1, 0, and the END that brings it to 0 is taken too. A block that is never closed runs
    // to the end of the tokens without an error.
    void SkipBlock() {
        int nDepth = 0;
        while (!AtEnd()) {
            if (IsBegin()) ++nDepth;
            else if (IsEndBlock()) {
                if (--nDepth <= 0) {
                    ++m_i;
                    return;
                }
            }
            ++m_i;
        }
    }

    bool Statement(RESOURCE_SCRIPT& script) {
        // The second token decides what the statement is, and nothing is taken until it matches,
        // so an unknown statement can still be skipped from its first token.
        if (At(1).kind == TOK::IDENT && (IsKeyword(At(1), "DIALOG") || IsKeyword(At(1), "DIALOGEX"))) {
            DLG_TEMPLATE d;
            Name(d.sName, d.nId);
            ++m_i;
            SkipLoadOptions();
            if (!Int(d.x) || !Comma() || !Int(d.y) || !Comma() || !Int(d.w) || !Comma() || !Int(d.h)) return false;
            // The style of a dialog without a STYLE line. STYLE replaces it whole instead of
            // adding to it.
            d.dwStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;
            bool bCaption = false;
            while (!AtEnd() && !IsBegin()) {
                if (IsKeyword(Cur(), "STYLE")) {
                    ++m_i;
                    long l = 0;
                    if (!Expression(l)) return false;
                    d.dwStyle = (DWORD)l;
                } else if (IsKeyword(Cur(), "CAPTION")) {
                    ++m_i;
                    if (!NeedText(d.sCaption)) return false;
                    bCaption = true;
                } else if (IsKeyword(Cur(), "FONT")) {
                    ++m_i;
                    if (!Int(d.nPointSize) || !Comma() || !NeedText(d.sFace)) return false;
                    while (Accept(",")) {
                        long l;
                        if (!Expression(l)) return false;
                    }  // DIALOGEX weight, italic, charset
                } else if (IsKeyword(Cur(), "EXSTYLE") || IsKeyword(Cur(), "MENU") || IsKeyword(Cur(), "CLASS")) {
                    ++m_i;
                    long l = 0;
                    std::string s;
                    // A value that is neither a string nor a known number, such as a class name
                    // without quotes, is stepped over. What Expression noted does no harm, as a
                    // real error later writes its own.
                    if (!Text(s) && !Expression(l)) ++m_i;
                } else if (Accept(",")) {
                    long l = 0;
                    if (!Expression(l)) return false;  // DIALOGEX help id
                } else {
                    return Fail("STYLE, CAPTION, FONT, EXSTYLE, MENU, CLASS, BEGIN or '{'");
                }
            }
            // Added after all headers are read: a STYLE line that follows CAPTION or FONT would
            // otherwise wipe these bits out.
            if (bCaption) d.dwStyle |= WS_CAPTION;
            if (d.nPointSize) d.dwStyle |= DS_SETFONT;
            if (!IsBegin()) return Fail("BEGIN or '{'");
            ++m_i;
            while (!AtEnd() && !IsEndBlock()) {
                DLG_CONTROL c;
                if (!Control(c)) return false;
                d.aControls.push_back(c);
            }
            // The loop above also stops when the tokens run out, which means that the block was
            // not closed.
            if (AtEnd()) return Fail("END or '}'");
            ++m_i;
            script.aDialogs.push_back(d);
            return true;
        }
        if (At(1).kind == TOK::IDENT && IsKeyword(At(1), "ICON")) {
            RC_ICON icon;
            Name(icon.sName, icon.nId);
            ++m_i;
            SkipLoadOptions();
            // The file name must be in quotes; a bare one is a syntax error that ends the reading
            // of the script.
            if (!NeedText(icon.sFile)) return false;
            script.aIcons.push_back(icon);
            return true;
        }
        // Anything else: skip its line's tokens and a block that follows.
        int nLine = Cur().nLine;
        while (!AtEnd() && Cur().nLine == nLine && !IsBegin()) ++m_i;
        // The tokens of the statement's first line are behind us. BEGIN may stand on that line or
        // start the next, and both arrive here.
        if (IsBegin()) SkipBlock();
        return true;
    }

    // Reads one control. The kinds in aKinds share a single path, where text, size and style
    // differ slightly; CONTROL has another order of fields and returns from its own branch.
    bool Control(DLG_CONTROL& c) {
        const std::string sKind = Cur().s;
        auto kind = [&](const char* psz) { return strcasecmp(sKind.c_str(), psz) == 0; };
        if (Cur().kind != TOK::IDENT) return Fail("a control statement (LTEXT, PUSHBUTTON, CONTROL...), END or '}'");
        ++m_i;
        DWORD dwBase = WS_CHILD | WS_VISIBLE;
        bool bTextFirst = true;
        // The statements that fix their class and style; CONTROL names both.
        struct CONTROL_KIND {
            const char* pszKind;
            const char* pszClass;
            DWORD dwStyle;
            // False for the kinds whose statement starts with the id, having no text of their own.
            bool bTextFirst;
        };
        static const CONTROL_KIND aKinds[] = {
            {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, true},
            {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, true},
            {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, true},
            {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, true},
            {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
            {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, true},
            {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, true},
            {"RADIOBUTTON", "BUTTON", BS_RADIOBUTTON, true},
            {"GROUPBOX", "BUTTON", BS_GROUPBOX, true},
            {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
            {"COMBOBOX", "COMBOBOX", CBS_SIMPLE | WS_TABSTOP, false},
            {"ICON", "STATIC", SS_ICON, true},
        };
        const CONTROL_KIND* pKind = nullptr;
        for (const CONTROL_KIND& k : aKinds)
            if (kind(k.pszKind)) pKind = &k;
        if (pKind) {
            c.sClass = pKind->pszClass;
            c.dwStyle = dwBase | pKind->dwStyle;
            bTextFirst = pKind->bTextFirst;
        } else if (kind("CONTROL")) {
            if (!Text(c.sText)) {
                long l = 0;
                if (!Expression(l)) return false;
            }
            if (!Comma() || !Int(c.id) || !Comma()) return false;
            if (Cur().kind == TOK::STRING || Cur().kind == TOK::IDENT) {
                c.sClass = Cur().s;
                ++m_i;
            } else return Fail("a class name");
            if (!Comma()) return false;
            c.dwStyle = dwBase;
            // Starts from WS_CHILD | WS_VISIBLE, so "NOT WS_VISIBLE" gives a control that is
            // hidden at first.
            if (!StyleOnto(c.dwStyle)) return false;
            if (!Comma() || !Int(c.x) || !Comma() || !Int(c.y) || !Comma() || !Int(c.w) || !Comma() || !Int(c.h))
                return false;
            if (Accept(",")) {
                long l;
                if (!Expression(l)) return false;
            }
            // Gives these four classes the spelling used in aKinds, whatever case the script has:
            // "button" becomes "BUTTON". Other class names stay as written.
            for (const char* psz : {"BUTTON", "STATIC", "EDIT", "COMBOBOX"})
                if (strcasecmp(c.sClass.c_str(), psz) == 0) c.sClass = psz;
            return true;
        } else {
            // Steps back onto the unknown word, so that Fail reports its line rather than the next
            // token's.
            --m_i;
            return Fail("a control statement (LTEXT, PUSHBUTTON, CONTROL...), not '" + sKind + "'");
        }
        if (bTextFirst) {
            if (!Text(c.sText)) {
                long l;  // ICON may name its icon by number
                if (!Expression(l)) return false;
            }
            if (!Comma()) return false;
        }
        if (!Int(c.id) || !Comma() || !Int(c.x) || !Comma() || !Int(c.y)) return false;
        // An ICON may leave out its size, and then w and h keep their initial values. A comma
        // after y must start the size, so a style can only follow when both w and h are given.
        if (kind("ICON")) {
            if (Accept(",") && (!Int(c.w) || !Comma() || !Int(c.h))) return false;
        } else if (!Comma() || !Int(c.w) || !Comma() || !Int(c.h)) {
            return false;
        }
        // Without a style the default of the kind stays. The value that may follow it is read to
        // get past it and is not kept.
        if (Accept(",") && !StyleOnto(c.dwStyle)) return false;
        if (Accept(",")) {
            long l;
            if (!Expression(l)) return false;
        }
        return true;
    }

    std::vector<TOKEN>& m_a;
    std::map<std::string, long>& m_defines;
    size_t m_i = 0;
    int m_nNesting = 0;       // primaries being read, one inside the other
    std::string m_sExpected;  // what the parser wanted where it stopped
    int m_nErrorLine = 1;
};

}  // namespace

// The whole text is lexed before parsing starts, so a #define holds for statements above it as
// well, and the last one of a name wins. Results are added to script, which is not cleared here.
// psError may be null.
bool ParseResourceScript(const std::string& sText, RESOURCE_SCRIPT& script, std::string* psError) {
    std::map<std::string, long> defines;
    std::vector<TOKEN> aTokens;
    LEXER lexer(sText, defines, 0);
    if (!lexer.Run(aTokens, psError)) return false;
    PARSER parser(aTokens, defines);
    return parser.Run(script, psError);
}

// Parses the embedded script on first use and keeps the result until another file is found. Such a
// change empties the lists, so pointers got from FindDialogTemplate or FindIconResource before it
// are no longer valid. Without a file the script is empty.
const RESOURCE_SCRIPT& ProgramResources() {
    static RESOURCE_SCRIPT s_script;
    static const EMBEDDED_FILE* s_pParsed = nullptr;
    const EMBEDDED_FILE* pFile = FirstEmbeddedFileWithExtension(".rc");
    if (pFile != s_pParsed) {
        s_script = RESOURCE_SCRIPT{};
        // Set before parsing, so that a script with an error is reported once and not parsed again
        // at every lookup.
        s_pParsed = pFile;
        if (pFile) {
            std::string sError;
            std::string sText(reinterpret_cast<const char*>(pFile->pbyData), pFile->cbData);
            // After a syntax error in a statement the resources read before it remain available.
            // An error in a #define comes before any parsing and leaves none.
            if (!ParseResourceScript(sText, s_script, &sError)) fprintf(stderr, "%s\n", sError.c_str());
        }
    }
    return s_script;
}

// Returns the first match, or null. With a dialog whose name is #defined as 101, the integer 101,
// the name in any case and "#101" all find it.
template <class T>
static const T* FindNamed(const std::vector<T>& a, LPCSTR lpszName) {
    if (!lpszName) return nullptr;
    for (const T& t : a) {
        // Must come first: such a name is a number in a pointer's place, and reading it as a
        // string would touch invalid memory.
        if (IS_INTRESOURCE(lpszName)) {
            if (t.nId == (int)(uintptr_t)lpszName) return &t;
        } else if (strcasecmp(t.sName.c_str(), lpszName) == 0) {
            return &t;
        } else if (t.nId >= 0 && lpszName[0] == '#' && atoi(lpszName + 1) == t.nId) {
            return &t;
        }
    }
    return nullptr;
}

const DLG_TEMPLATE* FindDialogTemplate(LPCSTR lpszName) { return FindNamed(ProgramResources().aDialogs, lpszName); }

const RC_ICON* FindIconResource(LPCSTR lpszName) { return FindNamed(ProgramResources().aIcons, lpszName); }

}  // namespace user
