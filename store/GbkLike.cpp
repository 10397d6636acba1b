#include "store/GbkLike.h"

#include <sqlite3.h>

#include <cstddef>
#include <vector>

namespace rilo {
namespace {

// Bytes of the character at `i`: a lead byte takes a valid trail byte with it; anything else,
// a stray lead byte included, stands alone, so ASCII never disappears into a pair.
std::size_t CharLength(const std::string& s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x81 || lead > 0xFE || i + 1 >= s.size()) return 1;
    const auto trail = static_cast<unsigned char>(s[i + 1]);
    return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = CharLength(s, i);
        chars.push_back(s.substr(i, n));
        i += n;
    }
    return chars;
}

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameCharacter(const std::string& a, const std::string& b) {
    if (a.size() == 1 && b.size() == 1) return Fold(a[0]) == Fold(b[0]);
    return a == b;
}

enum class Kind { Literal, AnyRun, OneChar };
struct Token {
    Kind kind;
    std::string ch;
};

void GbkLikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return;  // NULL, as the built-in answers
    }
    auto text = [&](int i) {
        const unsigned char* p = sqlite3_value_text(argv[i]);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<std::size_t>(sqlite3_value_bytes(argv[i])))
                 : std::string();
    };
    std::string escape;
    if (argc == 3) {
        escape = text(2);
        if (escape.empty() || CharLength(escape, 0) != escape.size()) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    sqlite3_result_int(context, GbkLike(text(0), text(1), escape) ? 1 : 0);
}

}  // namespace

bool GbkLike(const std::string& pattern, const std::string& text, const std::string& escape) {
    std::vector<Token> tokens;
    const std::vector<std::string> patternChars = Characters(pattern);
    for (std::size_t i = 0; i < patternChars.size(); ++i) {
        const std::string& c = patternChars[i];
        if (!escape.empty() && c == escape) {
            if (++i == patternChars.size()) return false;
            tokens.push_back({Kind::Literal, patternChars[i]});
        } else if (c == "%") {
            tokens.push_back({Kind::AnyRun, {}});
        } else if (c == "_") {
            tokens.push_back({Kind::OneChar, {}});
        } else {
            tokens.push_back({Kind::Literal, c});
        }
    }
    const std::vector<std::string> chars = Characters(text);

    // Greedy match that falls back to the last "%": linear in practice, never exponential.
    std::size_t t = 0, p = 0;
    std::size_t runToken = tokens.size(), runStart = 0;
    while (t < chars.size()) {
        if (p < tokens.size() && tokens[p].kind == Kind::AnyRun) {
            runToken = p++;
            runStart = t;
        } else if (p < tokens.size() && (tokens[p].kind == Kind::OneChar ||
                                         SameCharacter(tokens[p].ch, chars[t]))) {
            ++p;
            ++t;
        } else if (runToken != tokens.size()) {
            p = runToken + 1;
            t = ++runStart;
        } else {
            return false;
        }
    }
    while (p < tokens.size() && tokens[p].kind == Kind::AnyRun) ++p;
    return p == tokens.size();
}

std::string GbkLikeLiteral(const std::string& text, char escape) {
    std::string out;
    for (const std::string& c : Characters(text)) {
        if (c.size() == 1 && (c[0] == '%' || c[0] == '_' || c[0] == escape)) out += escape;
        out += c;
    }
    return out;
}

bool UseGbkLike(sqlite3* db) {
    if (!db) return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    for (int arguments : {2, 3}) {  // without and with ESCAPE
        if (sqlite3_create_function_v2(db, "like", arguments, flags, nullptr, GbkLikeFunction,
                                       nullptr, nullptr, nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

}  // namespace rilo
