/*
 * Turns script text into timed commands. parse_script takes each line through strip_comment and
 * tokenize_script_line, then peels off a leading `at T` and carries that time on to the lines
 * after it. The comment and word steps each track quotes and backslashes on their own, so a change
 * to the quoting rules has to be made in both, and in unquote_script_text, which decodes quoted
 * text left inside a word. Syntax errors are thrown with the line number, while the two value
 * readers return false.
 */
#include "engine/script/script.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/number_text.h"

namespace engine {

bool unquote_script_text(const std::string& raw, std::string& out) {
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') return false;
    out.clear();
    for (size_t i = 1; i + 1 < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\\' && i + 2 < raw.size()) {
            // The escaped character is taken as it stands, so \n gives the letter n, not a line
            // break.
            out += raw[++i];
        } else if (c == '"') {
            // A bare quote before the end means this is not one text, as in "a" + "b". By then
            // `out` may hold a partial result.
            return false;
        } else {
            out += c;
        }
    }
    return true;
}

std::vector<ScriptToken> tokenize_script_line(const std::string& line, int number) {
    std::vector<ScriptToken> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        ScriptToken token;
        if (line[i] == '"') {
            // The flag tells "" from no word at all, and "at" in quotes from the keyword.
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    token.text += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    token.text += c;
                }
            }
            if (!closed) throw ScriptSyntaxError(number, "unterminated text");
            if (i < line.size() && line[i] != ' ' && line[i] != '\t')
                throw ScriptSyntaxError(number, "a closing quote must end the word");
        } else {
            bool in_quotes = false;
            while (i < line.size() && (in_quotes || (line[i] != ' ' && line[i] != '\t'))) {
                char c = line[i++];
                if (c == '\\' && in_quotes && i < line.size()) {
                    // The backslash stays, unlike in a quoted word, because the quotes stay too
                    // and the text can still be unquoted later. Skipping past the escaped
                    // character keeps \" from ending the quotes.
                    token.text += c;
                    token.text += line[i++];
                    continue;
                }
                if (c == '"') in_quotes = !in_quotes;
                token.text += c;
            }
            if (in_quotes) throw ScriptSyntaxError(number, "unterminated text");
        }
        words.push_back(std::move(token));
    }
    return words;
}

bool parse_script_number(const std::string& text, double& out) {
    double v = 0;
    // The limit is that of a float although the value is a double: 1e39 is refused. `out` changes
    // only on success.
    if (!parse_finite_number(text, v) || std::abs(v) > std::numeric_limits<float>::max()) return false;
    out = v;
    return true;
}

namespace {

std::string strip_comment(const std::string& line) {
    bool in_quotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && in_quotes) {
            // An escaped quote must not flip in_quotes, or a # later in the text would be cut off
            // as a comment.
            ++i;
            continue;
        }
        if (line[i] == '"') in_quotes = !in_quotes;
        // A comment starts a word; inside one (`Class#1.member`) it is part of the target.
        bool word_start = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
        if (line[i] == '#' && !in_quotes && word_start) return line.substr(0, i);
    }
    return line;
}
} // namespace

std::vector<ScriptLine> parse_script(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    double time = 0.0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number matches the line in the text.
        ++number;
        // The tokenizer does not treat '\r' as a blank, so it would stick to the last word of a
        // line ending in CRLF.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string body = strip_comment(raw);
        auto words = tokenize_script_line(body, number);
        if (words.empty()) continue;
        if (!words[0].quoted && words[0].text == "at") {
            double t = 0;
            if (words.size() < 3) throw ScriptSyntaxError(number, "expected 'at SECONDS COMMAND'");
            if (words[1].quoted || !parse_script_number(words[1].text, t) || t < 0)
                throw ScriptSyntaxError(number, "'" + words[1].text + "' is not a time: 'at' takes seconds from 0");
            // Equal times are allowed: `at 2 a`, `b`, `at 2 c` all run at 2, and a following `at 1
            // d` throws.
            if (t < time)
                throw ScriptSyntaxError(number, "time " + words[1].text + " is earlier than the line before");
            time = t;
            // At least three words were required above, so a command is left as words[0]. The
            // source text still keeps its `at T`.
            words.erase(words.begin(), words.begin() + 2);
        }
        ScriptLine line;
        line.number = number;
        line.at = time;
        line.source = body;
        line.words = std::move(words);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace engine
