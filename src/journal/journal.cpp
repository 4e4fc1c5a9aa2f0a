/*
 * Writes and reads a job's journal: lines of tab-separated fields, with tab, CR, LF and backslash
 * escaped. The plan comes first: the magic line, id, script digest, optional skipped and known
 * lines, then each block followed by its output, temporary and shown lines, and a closing
 * "planned". After that, only record lines are appended. JournalReader takes the text in chunks of
 * any size, keeps an unfinished line for the next chunk and hands each complete line to
 * TakeFields, which fills a Journal. States and FinishedOutputs derive the job's current picture
 * from that Journal.
 */
#include "journal/journal.h"

#include <array>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <random>
#include <unordered_map>

#include "base/text_digest.h"

namespace cadenzor::journal {

namespace {

// The first line must equal this text exactly. Any other first line breaks the reader for good.
constexpr std::string_view kMagic = "cadenzor-job 1";

// The escape of a character a field cannot hold as it is; empty for the
// others.
std::string_view EscapeOf(char c) {
    // Tab separates fields and LF ends lines, so both must be escaped. CR is escaped too, and
    // backslash is escaped so that Unescaped can tell an escape from a plain character.
    switch (c) {
        case '\\': return "\\\\";
        case '\t': return "\\t";
        case '\r': return "\\r";
        case '\n': return "\\n";
        default: return {};
    }
}

// Appends in place, a run of plain characters at a time: the plan of a
// library is megabytes, and a copy per field would be paid on each byte.
void AppendEscaped(std::string& text, std::string_view field) {
    // plain marks where the run not yet copied begins. For "a", tab, "b" the function appends "a",
    // then a backslash and "t", then "b".
    std::size_t plain = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const std::string_view escape = EscapeOf(field[i]);
        if (escape.empty()) continue;
        text.append(field.substr(plain, i - plain)).append(escape);
        plain = i + 1;
    }
    text.append(field.substr(plain));
}

// Puts one tab between fields and none before the first or after the last, so n fields give n-1
// tabs and the reader counts n.
void AppendFields(std::string& text, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) text += '\t';
        first = false;
        AppendEscaped(text, field);
    }
}

void AppendLine(std::string& text, std::initializer_list<std::string_view> fields) {
    AppendFields(text, fields);
    text += '\n';
}

std::string Line(std::initializer_list<std::string_view> fields) {
    std::string line;
    AppendLine(line, fields);
    return line;
}

// A number's decimal digits, held without allocating.
class Decimal {
public:
    // Twenty-four characters hold any 64-bit integer (twenty digits and a sign), so to_chars
    // cannot run short and its error code is not checked.
    template <class Integer>
    explicit Decimal(Integer value)
        : size_(std::size_t(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr - digits_)) {}
    // The view points into this object's own buffer. A Decimal built inside a field list lives
    // until the end of the full expression, which covers the append.
    operator std::string_view() const { return {digits_, size_}; }

private:
    char digits_[24];
    std::size_t size_;
};

// Unescaped text is never longer than its escaped form, so the buffer is sized once and then cut
// back. An unknown escape keeps its character ("\q" gives "q"), and a lone backslash at the very
// end is kept.
std::string Unescaped(std::string_view field) {
    std::string text(field.size(), '\0');
    char* out = text.data();
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            *out++ = field[i];
            continue;
        }
        switch (field[++i]) {
            case 't': *out++ = '\t'; break;
            case 'r': *out++ = '\r'; break;
            case 'n': *out++ = '\n'; break;
            default: *out++ = field[i];
        }
    }
    text.resize(std::size_t(out - text.data()));
    return text;
}

// A line's tab-separated fields, unescaped. A field without a backslash
// (every word and number) is a view of the line itself; only one holding
// an escape is copied.
class LineFields {
public:
    // An empty line still yields one empty field, and a line with no tab yields one field holding
    // the whole line.
    explicit LineFields(std::string_view line) {
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            const std::string_view field = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
            if (count_ < kMost) {
                if (field.find('\\') == std::string_view::npos) {
                    fields_[count_] = field;
                } else {
                    unescaped_[count_] = Unescaped(field);
                    fields_[count_] = unescaped_[count_];
                }
            }
            ++count_;  // counted beyond kMost too, so that such a line matches no word
            if (tab == std::string_view::npos) return;
            start = tab + 1;
        }
    }
    // Copying is barred because an unescaped field is a view into this object's own string, which
    // a copy would go on pointing at.
    LineFields(const LineFields&) = delete;
    LineFields& operator=(const LineFields&) = delete;

    std::size_t size() const { return count_; }
    // There is no range check. TakeFields and OutputFrom check size() before indexing past the
    // first field.
    std::string_view operator[](std::size_t i) const { return fields_[i]; }

private:
    // The widest line is "wrote" with a made-from part: the word, the block, three output fields
    // and five more, ten in all.
    static constexpr std::size_t kMost = 10;  // no line has more
    std::array<std::string_view, kMost> fields_{};
    std::array<std::string, kMost> unescaped_{};
    std::size_t count_ = 0;
};

// Any 64-bit number: an inode number may take all 20 digits.
std::optional<std::uint64_t> Number(std::string_view text) {
    // Rejects empty text, any sign, space or other non-digit, and overflow. The check asks whether
    // value * 10 + digit would pass UINT64_MAX, so "18446744073709551615" is taken and
    // "18446744073709551616" is not.
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// A time may lie before 1970.
std::optional<std::int64_t> SignedNumber(std::string_view text) {
    // A lone "-" fails because its digits are empty. The range read is -INT64_MAX to INT64_MAX.
    const bool negative = !text.empty() && text[0] == '-';
    const auto value = Number(negative ? text.substr(1) : text);
    if (!value || *value > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return negative ? -static_cast<std::int64_t>(*value) : static_cast<std::int64_t>(*value);
}

struct StateWord {
    std::string_view word;
    BlockState state;
};
// One table serves both directions, so the words written and the words read agree. Waiting has no
// word: WordOf falls back to "started" for it, and StateOf never yields it.
constexpr StateWord kStateWords[] = {{"started", BlockState::Started},
                                     {"finished", BlockState::Finished},
                                     {"failed", BlockState::Failed},
                                     {"interrupted", BlockState::Interrupted}};

std::string_view WordOf(BlockState state) {
    for (const StateWord& word : kStateWords)
        if (word.state == state) return word.word;
    return "started";
}

std::optional<BlockState> StateOf(std::string_view word) {
    for (const StateWord& known : kStateWords)
        if (known.word == word) return known.state;
    return std::nullopt;
}

// An output's fields (journal.h) from the given one on: nothing when they
// break the format. Without what it was made from, it comes from an
// earlier format.
constexpr std::size_t kOutputFields = 3;
// An output line has size, mtime and path. The made-from part adds the source's size, mtime and
// inode, then the command, then the source's path.
constexpr std::size_t kMadeFromFields = 5;
// Exactly three or eight fields must follow first. Any number that fails to parse rejects the
// whole output rather than becoming zero.
std::optional<KnownOutput> OutputFrom(const LineFields& fields, std::size_t first) {
    const std::size_t count = fields.size() - first;
    if (count != kOutputFields && count != kOutputFields + kMadeFromFields) return std::nullopt;
    const auto size = Number(fields[first]);
    const auto mtime = SignedNumber(fields[first + 1]);
    if (!size || !mtime) return std::nullopt;
    KnownOutput output{std::string(fields[first + 2]), {*size, *mtime}};
    if (count == kOutputFields) return output;
    const std::size_t made = first + kOutputFields;
    const auto sourceSize = Number(fields[made]);
    const auto sourceMtime = SignedNumber(fields[made + 1]);
    const auto inode = Number(fields[made + 2]);
    if (!sourceSize || !sourceMtime || !inode) return std::nullopt;
    output.madeFrom =
        MadeFrom{std::string(fields[made + 4]), {{*sourceSize, *sourceMtime}, *inode}, std::string(fields[made + 3])};
    return output;
}

// Writes the fields in the order OutputFrom reads them, adding the made-from part only when
// present.
void AppendOutputLine(std::string& text, std::initializer_list<std::string_view> head, const KnownOutput& output) {
    AppendFields(text, head);
    text += '\t';
    AppendFields(text, {Decimal(output.stamp.size), Decimal(output.stamp.mtimeNs), output.path});
    if (const std::optional<MadeFrom>& made = output.madeFrom) {
        const FileState& source = made->sourceState;
        text += '\t';
        AppendFields(text, {Decimal(source.stamp.size), Decimal(source.stamp.mtimeNs), Decimal(source.inode),
                            made->command, made->source});
    }
    text += '\n';
}

// Reads one line into the journal; false when the line breaks the format.
bool TakeFields(Journal& journal, const LineFields& fields) {
    // Until "planned", only plan words are taken; after it, only "wrote", "ended" and state words
    // are. A plan word arriving late breaks the journal.
    const std::string_view word = fields[0];
    JobPlan& plan = journal.plan;
    if (!journal.planned) {
        if (word == "id" && fields.size() == 2) {
            plan.id = fields[1];
        } else if (word == "script" && fields.size() == 2) {
            plan.scriptDigest = fields[1];
        } else if (word == "block" && (fields.size() == 5 || fields.size() == 6)) {
            const auto block = Number(fields[1]);
            const auto listIndex = Number(fields[2]);
            // Blocks must arrive numbered 0, 1, 2 and so on, since each number must equal the
            // count so far. A gap or a repeat breaks the journal.
            if (!block || *block != plan.blocks.size() || !listIndex) return false;
            BlockPlan planned;
            planned.listIndex = *listIndex;
            planned.source = fields[4];
            planned.deletesSource = fields[3] == "1";
            if (fields.size() == 6) planned.command = fields[5];
            plan.blocks.push_back(std::move(planned));
        } else if ((word == "output" || word == "temporary") && fields.size() == 3) {
            const auto block = Number(fields[1]);
            // output, temporary and shown lines may name only a block already declared above them.
            if (!block || *block >= plan.blocks.size()) return false;
            auto& list = word == "output" ? plan.blocks[*block].outputs : plan.blocks[*block].temporaries;
            list.emplace_back(fields[2]);
        } else if (word == "shown" && fields.size() == 3) {
            const auto block = Number(fields[1]);
            if (!block || *block >= plan.blocks.size()) return false;
            plan.blocks[*block].shownName = fields[2];
        } else if (word == "skipped" && fields.size() == 3) {
            // Unreadable counts are taken as zero instead of breaking the journal.
            plan.skipped = Number(fields[1]).value_or(0);
            plan.listed = Number(fields[2]).value_or(0);
        } else if (word == "known") {
            std::optional<KnownOutput> output = OutputFrom(fields, 1);
            if (!output) return false;
            plan.known.push_back(std::move(*output));
        } else if (word == "planned" && fields.size() == 1) {
            journal.planned = true;
        } else {
            return false;
        }
        return true;
    }
    if (word == "wrote" && fields.size() > 2) {
        const auto block = Number(fields[1]);
        std::optional<KnownOutput> output = OutputFrom(fields, 2);
        if (!block || !output) return false;
        // A wrote line for a block outside the plan is accepted but left out.
        if (*block < plan.blocks.size()) journal.wrote.push_back({*block, std::move(*output)});
        return true;
    }
    if (word == "ended" && fields.size() == 2) {
        journal.endedMs = static_cast<std::int64_t>(Number(fields[1]).value_or(0));
        return true;
    }
    const std::optional<BlockState> state = StateOf(word);
    const bool failed = state == BlockState::Failed;
    // A failed record also carries its reason and failing line, five fields in all; the other
    // states take three.
    if (!state || fields.size() != (failed ? 5u : 3u)) return false;
    const auto block = Number(fields[1]);
    if (!block || *block >= plan.blocks.size()) return true;  // not this plan's: leave it out
    BlockRecord record;
    record.state = *state;
    record.block = *block;
    record.unixMs = static_cast<std::int64_t>(Number(fields[2]).value_or(0));
    if (failed) {
        record.reason = fields[3];
        record.failingLine = fields[4];
    }
    journal.records.push_back(std::move(record));
    return true;
}

}  // namespace

// Records are applied in file order, so each block's last record wins, and blocks with none stay
// Waiting. TakeFields stores records only for blocks inside the plan.
std::vector<BlockState> Journal::States() const {
    std::vector<BlockState> states(plan.blocks.size(), BlockState::Waiting);
    for (const BlockRecord& record : records) states[record.block] = record.state;
    return states;
}

std::vector<KnownOutput> Journal::FinishedOutputs() const {
    // A later output of a path replaces the earlier one and takes its place
    // at the end: the earlier one's place is emptied, found by an index of
    // each path's latest place, so that a library's outputs cost one look
    // each rather than a search of all the others.
    std::vector<const KnownOutput*> order;
    // The keys are views of the outputs' paths held in this Journal, so nothing is copied and the
    // views stay valid throughout the call.
    std::unordered_map<std::string_view, std::size_t> latest;
    auto add = [&order, &latest](const KnownOutput& output) {
        const auto [at, fresh] = latest.try_emplace(output.path, order.size());
        if (!fresh) {
            order[at->second] = nullptr;
            at->second = order.size();
        }
        order.push_back(&output);
    };
    // Example: known outputs a and b, then a wrote of a by a finished block, leave order as [null,
    // b, a'], and the result is b, a'.
    const std::vector<BlockState> states = States();
    for (const KnownOutput& output : plan.known) add(output);
    for (const auto& [block, output] : wrote) {
        // Outputs written by a block whose latest record is not Finished are ignored, even if an
        // earlier record said Finished.
        if (states[block] == BlockState::Finished) add(output);
    }
    std::vector<KnownOutput> finished;
    finished.reserve(latest.size());
    for (const KnownOutput* output : order) {
        if (output) finished.push_back(*output);
    }
    return finished;
}

namespace {

// Room for the plan's text, a little more than it takes (its paths' escaped
// backslashes are guessed), so that it is built without growing.
std::size_t PlanTextRoom(const JobPlan& plan) {
    constexpr std::size_t kLineRoom = 64;  // a line's word, numbers and separators
    // Each path gets half its length again for doubled backslashes; a guess that proves too small
    // only costs the string a regrowth.
    auto room = [](const std::string& path) { return path.size() + path.size() / 2 + kLineRoom; };
    std::size_t total = 4 * kLineRoom + plan.id.size() + plan.scriptDigest.size();
    for (const KnownOutput& output : plan.known)
        total += room(output.path) + (output.madeFrom ? room(output.madeFrom->source) : 0);
    for (const BlockPlan& block : plan.blocks) {
        total += room(block.source) + room(block.shownName);
        for (const std::string& path : block.outputs) total += room(path);
        for (const std::string& path : block.temporaries) total += room(path);
    }
    return total;
}

}  // namespace

// Each block line precedes its output, temporary and shown lines, as the reader requires, and
// "planned" closes the plan. The skipped line is written only when something was skipped, and an
// empty shown name is left out.
std::string PlanText(const JobPlan& plan) {
    std::string text;
    text.reserve(PlanTextRoom(plan));
    text.append(JournalHead(plan.id));
    AppendLine(text, {"script", plan.scriptDigest});
    if (plan.skipped > 0) AppendLine(text, {"skipped", Decimal(plan.skipped), Decimal(plan.listed)});
    for (const KnownOutput& output : plan.known) AppendOutputLine(text, {"known"}, output);
    for (std::size_t i = 0; i < plan.blocks.size(); ++i) {
        const BlockPlan& block = plan.blocks[i];
        const Decimal index(i);
        AppendFields(text, {"block", index, Decimal(block.listIndex), block.deletesSource ? "1" : "0", block.source});
        // operator+= returns the text itself, so the tab goes in before the escaped command.
        if (!block.command.empty()) AppendEscaped(text += '\t', block.command);
        text += '\n';
        for (const std::string& path : block.outputs) AppendLine(text, {"output", index, path});
        for (const std::string& path : block.temporaries) AppendLine(text, {"temporary", index, path});
        if (!block.shownName.empty()) AppendLine(text, {"shown", index, block.shownName});
    }
    text.append("planned\n");
    return text;
}

std::string JournalHead(std::string_view jobId) {
    std::string head(kMagic);
    head += '\n';
    AppendLine(head, {"id", jobId});
    return head;
}

// Failed records gain the reason and failing line, giving the five fields TakeFields demands of
// them.
std::string RecordLine(const BlockRecord& record) {
    const Decimal block(record.block);
    const Decimal time(record.unixMs);
    if (record.state == BlockState::Failed)
        return Line({WordOf(record.state), block, time, record.reason, record.failingLine});
    return Line({WordOf(record.state), block, time});
}

std::string EndedLine(std::int64_t unixMs) { return Line({"ended", Decimal(unixMs)}); }

std::string WroteLine(std::size_t block, const KnownOutput& output) {
    std::string line;
    AppendOutputLine(line, {"wrote", Decimal(block)}, output);
    return line;
}

// Starts as if the header and a complete plan had already been read, so Feed takes only record
// lines appended after a known plan.
JournalReader::JournalReader(JobPlan plan) : headerRead_(true) {
    journal_.plan = std::move(plan);
    journal_.planned = true;
}

// A chunk may split a line anywhere: the unfinished tail waits in partialLine_ and is completed at
// the next chunk's first LF. Once a line breaks the format, this call and every later call return
// false and take nothing more.
bool JournalReader::Feed(std::string_view appended) {
    if (broken_) return false;
    if (!partialLine_.empty()) {
        const std::size_t end = appended.find('\n');
        if (end == std::string_view::npos) {
            partialLine_.append(appended);
            return true;
        }
        partialLine_.append(appended.substr(0, end));
        TakeLine(partialLine_);
        partialLine_.clear();
        appended.remove_prefix(end + 1);
    }
    std::size_t start = 0;
    while (!broken_) {
        const std::size_t end = appended.find('\n', start);
        if (end == std::string_view::npos) {
            partialLine_.assign(appended.substr(start));  // a line still being written
            break;
        }
        TakeLine(appended.substr(start, end - start));
        start = end + 1;
    }
    return !broken_;
}

// Only LF ends a line, so a CR before it stays in the line, and a magic line ending in CR LF does
// not match. Empty lines are skipped.
void JournalReader::TakeLine(std::string_view line) {
    if (!headerRead_) {
        headerRead_ = line == kMagic;
        broken_ = !headerRead_;
        return;
    }
    if (!line.empty()) broken_ = !TakeFields(journal_, LineFields(line));
}

// A last line with no LF after it is held as unfinished and never read.
std::optional<Journal> ReadJournal(std::string_view text) {
    JournalReader reader;
    reader.Feed(text);
    if (!reader.Valid()) return std::nullopt;
    return std::move(reader).Take();
}

// Digests the script followed by tail, matching the file written with tail appended, without
// joining the two strings.
std::string ScriptDigest(std::string_view scriptText, std::string_view tail) {
    return TextDigest().Add(scriptText).Add(tail).Text();
}

// Gives sixteen lowercase hex digits from two random_device draws, one shifted into the high half,
// XORed with the nanoseconds since the epoch. The buffer holds the sixteen digits plus snprintf's
// NUL.
std::string NewJobId() {
    std::random_device device;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::uint64_t mixed = (static_cast<std::uint64_t>(device()) << 32 | device()) ^
                                static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(mixed));
    return text;
}

namespace {
// Only a dot after the last slash or backslash counts as an extension: "C:\a.d\run" becomes
// "C:\a.d\run.job", and "run.bat" becomes "run.job".
std::string WithExtension(const std::string& scriptPath, std::string_view extension) {
    const std::size_t slash = scriptPath.find_last_of("\\/");
    const std::size_t dot = scriptPath.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? scriptPath.substr(0, dot) : scriptPath) + std::string(extension);
}
}  // namespace

// The journal and the lock sit beside the script and share its stem.
std::string JournalPathFor(const std::string& scriptPath) { return WithExtension(scriptPath, ".job"); }
std::string LockPathFor(const std::string& scriptPath) { return WithExtension(scriptPath, ".lock"); }

}  // namespace cadenzor::journal
