/*
 * Splits one percent-expanded line into pipelines of simple commands with their redirections in a
 * single left-to-right pass. Parser::Run handles leading "@" and labels, then calls Step for each
 * character. Step routes carets, quotes, redirections and joining operators. Text and redirections
 * gather in text_ and redirections_ until FinishCommand moves them into the last pipeline, either
 * at an operator or at the end of the line. Any error empties the pipelines, so callers see either
 * a full parse or only the message.
 */
#include "cmd/line_parser.h"

#include "cmd/cmd_text.h"

namespace cadenzor::cmd {

namespace {

bool IsOperator(char c) {
    return c == '&' || c == '|' || c == '<' || c == '>';
}

constexpr const char* kSyntaxError = "The syntax of the command is incorrect.";

std::string Unexpected(std::string_view token) {
    return std::string(token) + " was unexpected at this time.";
}

// Walks a line once, building the pipelines as it goes.
class Parser {
public:
    explicit Parser(std::string_view line) : line_(line) {}

    ParsedLine Run() {
        SkipBlanks();
        // Any number of "@" signs, with blanks between them, only set quiet once; "@ @echo" is
        // quiet too.
        while (pos_ < line_.size() && line_[pos_] == '@') {
            result_.quiet = true;
            ++pos_;
            SkipBlanks();
        }
        // A label line is not parsed further, so "::" comments may hold any operator.
        if (pos_ < line_.size() && line_[pos_] == ':') {
            result_.label = true;
            return result_;
        }
        result_.pipelines.emplace_back();
        while (pos_ < line_.size() && result_.error.empty()) Step();
        // FinishCommand is not called if Step already set an error, so the first message found is
        // kept.
        if (result_.error.empty()) FinishCommand(/*atEnd=*/true);
        // A partial parse is never returned beside an error.
        if (!result_.error.empty()) result_.pipelines.clear();
        return result_;
    }

private:
    void Step() {
        const char c = line_[pos_];
        // Step clears the flag before it handles a character, so it only covers the character
        // right after a caret, as Redirect needs.
        const bool afterEscape = lastWasEscaped_;
        lastWasEscaped_ = false;
        if (c == '"') {
            // Quotes are kept in the text; only their parity matters for the operators that
            // follow.
            inQuotes_ = !inQuotes_;
            text_ += c;
            ++pos_;
        } else if (inQuotes_) {
            text_ += c;
            ++pos_;
        } else if (c == '^') {
            // A caret at the end of the line would join the next line; with
            // nothing after it, it simply disappears.
            if (pos_ + 1 < line_.size()) text_ += line_[pos_ + 1];
            // This may step one past the end when the caret is last; Run's loop stops on pos_ >=
            // size.
            pos_ += 2;
            lastWasEscaped_ = true;
            return;
        } else if (c == '<' || c == '>') {
            Redirect(afterEscape);
        } else if (c == '&' || c == '|') {
            Join(c);
        } else {
            text_ += c;
            ++pos_;
        }
    }

    // "n>" takes its handle from a digit written right before the ">".
    void Redirect(bool afterEscape) {
        Redirection redirection;
        const char c = line_[pos_];
        if (c == '<') {
            redirection.handle = 0;
            redirection.kind = RedirectKind::Read;
        } else {
            redirection.handle = 1;
            // In "prog 2>err" the text is "prog 2", so the 2 becomes the handle and is removed. An
            // escaped digit, as in "^2>x", stays in the text and writes handle 1.
            if (!text_.empty() && text_.back() >= '0' && text_.back() <= '2' && !afterEscape) {
                redirection.handle = text_.back() - '0';
                text_.pop_back();
            }
        }
        ++pos_;
        if (c == '>' && pos_ < line_.size() && line_[pos_] == '>') {
            redirection.kind = RedirectKind::Append;
            ++pos_;
        } else if (c == '>') {
            redirection.kind = RedirectKind::Write;
        }
        // "2>&1" becomes Duplicate with duplicateOf 1. An "&" not followed by 0..2 is a syntax
        // error.
        if (pos_ < line_.size() && line_[pos_] == '&') {
            ++pos_;
            if (pos_ < line_.size() && line_[pos_] >= '0' && line_[pos_] <= '2') {
                redirection.kind = RedirectKind::Duplicate;
                redirection.duplicateOf = line_[pos_] - '0';
                ++pos_;
                redirections_.push_back(redirection);
                return;
            }
            result_.error = kSyntaxError;
            return;
        }
        SkipBlanks();
        std::string target;
        bool quoted = false;
        // The target ends at a blank or operator outside quotes. Its quotes are removed and a
        // caret makes the next character plain, so ">"a b"" names the file "a b".
        while (pos_ < line_.size()) {
            const char t = line_[pos_];
            if (t == '"') {
                quoted = !quoted;
            } else if (!quoted && (IsBlank(t) || IsOperator(t))) {
                break;
            } else if (!quoted && t == '^' && pos_ + 1 < line_.size()) {
                target += line_[++pos_];
            } else {
                target += t;
            }
            ++pos_;
        }
        // Covers ">" at the end of the line or right before another operator.
        if (target.empty()) {
            result_.error = kSyntaxError;
            return;
        }
        redirection.target = target;
        redirections_.push_back(redirection);
    }

    void Join(char c) {
        // "&&" and "||" are taken whole, so the second character is never seen as a new operator.
        const bool doubled = pos_ + 1 < line_.size() && line_[pos_ + 1] == c;
        const std::string_view token = line_.substr(pos_, doubled ? 2 : 1);
        // An empty command before an operator, as in "& a", gives "& was unexpected at this time."
        if (!FinishCommand(/*atEnd=*/false)) {
            result_.error = Unexpected(token);
            return;
        }
        pos_ += token.size();
        // A single pipe adds a command to the current pipeline; only "&", "&&" and "||" start a
        // new one.
        if (c == '|' && !doubled) return;  // the next command joins this pipeline
        result_.pipelines.back().next = c == '|' ? Connector::OnFailure
                                        : doubled ? Connector::OnSuccess
                                                  : Connector::Always;
        result_.pipelines.emplace_back();
        // "a &" with nothing after it runs a; the other joins need a command.
        SkipBlanks();
        // For "a &" the empty pipeline is dropped and a's connector goes back to None; "a &&" and
        // "a ||" are syntax errors.
        if (pos_ >= line_.size()) {
            if (c == '&' && !doubled) {
                result_.pipelines.pop_back();
                result_.pipelines.back().next = Connector::None;
            } else {
                result_.error = kSyntaxError;
            }
            // Setting ended_ makes Run's closing FinishCommand return at once, so the dropped
            // pipeline is not judged again.
            ended_ = true;
        }
    }

    // Closes the command collected so far; false when it is empty.
    bool FinishCommand(bool atEnd) {
        if (ended_) return true;
        std::size_t start = 0;
        while (start < text_.size() && (IsBlank(text_[start]) || text_[start] == '@')) ++start;
        SimpleCommand command{text_.substr(start), std::move(redirections_)};
        text_.clear();
        redirections_.clear();
        bool blank = true;
        for (char ch : command.text) blank = blank && IsBlank(ch);
        // A blank command with a redirection, such as ">out", is kept with empty text (cleared
        // below). Only a command with neither text nor redirection counts as missing.
        if (blank && command.redirections.empty()) {
            Pipeline& pipeline = result_.pipelines.back();
            // An empty line, or nothing after the last "&" of a line.
            if (atEnd && pipeline.commands.empty()) {
                result_.pipelines.pop_back();
                if (result_.pipelines.empty()) return true;
                if (result_.pipelines.back().next == Connector::Always) {
                    result_.pipelines.back().next = Connector::None;
                    return true;
                }
                result_.error = kSyntaxError;
                return false;
            }
            // At the end of the line, as in "a |", the missing command is a syntax error here.
            // Before an operator, Join reports the operator instead.
            if (atEnd) result_.error = kSyntaxError;
            return false;
        }
        if (blank) command.text.clear();
        result_.pipelines.back().commands.push_back(std::move(command));
        return true;
    }

    void SkipBlanks() {
        while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
    }

    std::string_view line_;
    std::size_t pos_ = 0;
    bool inQuotes_ = false;
    bool ended_ = false;
    bool lastWasEscaped_ = false;
    std::string text_;
    std::vector<Redirection> redirections_;
    ParsedLine result_;
};

}  // namespace

ParsedLine ParseLine(std::string_view line) {
    // cmd stops reading a line at a NUL byte.
    if (const auto nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    return Parser(line).Run();
}

// "  :loop rest" gives "loop". Without a colon, "loop rest" gives "loop" too, which is how goto
// targets are read.
std::string LabelName(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    if (start < text.size() && text[start] == ':') ++start;
    std::size_t end = start;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return std::string(text.substr(start, end - start));
}

}  // namespace cadenzor::cmd
