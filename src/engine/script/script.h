#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

/// A malformed script: the runner exits with code 2 naming the line and the reason.
class ScriptSyntaxError : public std::runtime_error {
  public:
    ScriptSyntaxError(int line_number, const std::string& reason) : std::runtime_error(reason), line(line_number) {}
    int line;
};

/// One word of a script line; quoted texts keep their spaces and lose their quotes.
struct ScriptToken {
    std::string text;
    bool quoted = false;
};

/// One command of a script with the time it runs at.
struct ScriptLine {
    int number = 0;
    double at = 0.0;
    std::string source;
    std::vector<ScriptToken> words;
};

/// Splits a script into timed lines: `#` comments, blank lines, `at T COMMAND` with T never
/// decreasing, and lines without `at` running at the time of the line before.
std::vector<ScriptLine> parse_script(const std::string& text);

/// Splits one line into words; double quotes group a text (\" and \\ escape inside it). Quotes
/// inside a word (`press A.b("x y")`) stay in the word, with their spaces.
std::vector<ScriptToken> tokenize_script_line(const std::string& line, int number);

/// Reads a number word of a script: finite and within the range of a float (the members a script
/// sets and compares are floats); false otherwise, "nan" and "inf" included.
bool parse_script_number(const std::string& text, double& out);

/// Reads a quoted text written as "..." with \" and \\ escapes; false when it is not one.
bool unquote_script_text(const std::string& raw, std::string& out);

} // namespace engine
