#include "journal/journal.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <random>

namespace cadenzor::journal {

namespace {

constexpr std::string_view kMagic = "cadenzor-job 1";

std::string Escaped(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (const char c : field) {
        switch (c) {
            case '\\': text += "\\\\"; break;
            case '\t': text += "\\t"; break;
            case '\r': text += "\\r"; break;
            case '\n': text += "\\n"; break;
            default: text += c;
        }
    }
    return text;
}

std::string Unescaped(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        switch (field[++i]) {
            case 't': text += '\t'; break;
            case 'r': text += '\r'; break;
            case 'n': text += '\n'; break;
            default: text += field[i];
        }
    }
    return text;
}

std::string Line(std::initializer_list<std::string_view> fields) {
    std::string line;
    for (const std::string_view field : fields) {
        if (!line.empty()) line += '\t';
        line += Escaped(field);
    }
    return line + "\n";
}

std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(Unescaped(line.substr(start, tab == std::string_view::npos ? tab : tab - start)));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::optional<std::uint64_t> Number(const std::string& text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// A time may lie before 1970.
std::optional<std::int64_t> SignedNumber(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const auto value = Number(negative ? text.substr(1) : text);
    if (!value || *value > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return negative ? -static_cast<std::int64_t>(*value) : static_cast<std::int64_t>(*value);
}

struct StateWord {
    std::string_view word;
    BlockState state;
};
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

// Reads one line into the journal; false when the line breaks the format.
bool Take(Journal& journal, const std::vector<std::string>& fields) {
    const std::string& word = fields[0];
    JobPlan& plan = journal.plan;
    if (!journal.planned) {
        if (word == "id" && fields.size() == 2) {
            plan.id = fields[1];
        } else if (word == "script" && fields.size() == 2) {
            plan.scriptDigest = fields[1];
        } else if (word == "block" && fields.size() == 5) {
            const auto block = Number(fields[1]);
            const auto listIndex = Number(fields[2]);
            if (!block || *block != plan.blocks.size() || !listIndex) return false;
            BlockPlan planned;
            planned.listIndex = *listIndex;
            planned.source = fields[4];
            planned.deletesSource = fields[3] == "1";
            plan.blocks.push_back(std::move(planned));
        } else if ((word == "output" || word == "temporary") && fields.size() == 3) {
            const auto block = Number(fields[1]);
            if (!block || *block >= plan.blocks.size()) return false;
            auto& list = word == "output" ? plan.blocks[*block].outputs : plan.blocks[*block].temporaries;
            list.push_back(fields[2]);
        } else if (word == "skipped" && fields.size() == 3) {
            plan.skipped = Number(fields[1]).value_or(0);
            plan.listed = Number(fields[2]).value_or(0);
        } else if (word == "known" && fields.size() == 4) {
            const auto size = Number(fields[1]);
            const auto mtime = SignedNumber(fields[2]);
            if (!size || !mtime) return false;
            plan.known.push_back({fields[3], {*size, *mtime}});
        } else if (word == "planned" && fields.size() == 1) {
            journal.planned = true;
        } else {
            return false;
        }
        return true;
    }
    if (word == "wrote" && fields.size() == 5) {
        const auto block = Number(fields[1]);
        const auto size = Number(fields[2]);
        const auto mtime = SignedNumber(fields[3]);
        if (!block || !size || !mtime) return false;
        if (*block < plan.blocks.size()) journal.wrote.push_back({*block, {fields[4], {*size, *mtime}}});
        return true;
    }
    if (word == "ended" && fields.size() == 2) {
        journal.endedMs = static_cast<std::int64_t>(Number(fields[1]).value_or(0));
        return true;
    }
    const std::optional<BlockState> state = StateOf(word);
    const bool failed = state == BlockState::Failed;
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

std::vector<BlockState> Journal::States() const {
    std::vector<BlockState> states(plan.blocks.size(), BlockState::Waiting);
    for (const BlockRecord& record : records) states[record.block] = record.state;
    return states;
}

std::vector<KnownOutput> Journal::FinishedOutputs() const {
    std::vector<KnownOutput> finished;
    const std::vector<BlockState> states = States();
    auto add = [&finished](const KnownOutput& output) {
        std::erase_if(finished, [&output](const KnownOutput& k) { return k.path == output.path; });
        finished.push_back(output);
    };
    for (const KnownOutput& output : plan.known) add(output);
    for (const auto& [block, output] : wrote) {
        if (states[block] == BlockState::Finished) add(output);
    }
    return finished;
}

std::string PlanText(const JobPlan& plan) {
    std::string text = std::string(kMagic) + "\n" + Line({"id", plan.id}) + Line({"script", plan.scriptDigest});
    if (plan.skipped > 0) text += Line({"skipped", std::to_string(plan.skipped), std::to_string(plan.listed)});
    for (const KnownOutput& output : plan.known)
        text += Line({"known", std::to_string(output.stamp.size), std::to_string(output.stamp.mtimeNs), output.path});
    for (std::size_t i = 0; i < plan.blocks.size(); ++i) {
        const BlockPlan& block = plan.blocks[i];
        const std::string index = std::to_string(i);
        text += Line({"block", index, std::to_string(block.listIndex), block.deletesSource ? "1" : "0", block.source});
        for (const std::string& path : block.outputs) text += Line({"output", index, path});
        for (const std::string& path : block.temporaries) text += Line({"temporary", index, path});
    }
    return text + "planned\n";
}

std::string RecordLine(const BlockRecord& record) {
    const std::string block = std::to_string(record.block);
    const std::string time = std::to_string(record.unixMs);
    if (record.state == BlockState::Failed)
        return Line({WordOf(record.state), block, time, record.reason, record.failingLine});
    return Line({WordOf(record.state), block, time});
}

std::string EndedLine(std::int64_t unixMs) { return Line({"ended", std::to_string(unixMs)}); }

std::string WroteLine(std::size_t block, const KnownOutput& output) {
    return Line({"wrote", std::to_string(block), std::to_string(output.stamp.size),
                 std::to_string(output.stamp.mtimeNs), output.path});
}

std::optional<Journal> ReadJournal(std::string_view text) {
    const std::size_t firstEnd = text.find('\n');
    if (firstEnd == std::string_view::npos || text.substr(0, firstEnd) != kMagic) return std::nullopt;
    Journal journal;
    std::size_t start = firstEnd + 1;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) break;  // a line still being written
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        if (!Take(journal, Fields(line))) return std::nullopt;
    }
    return journal;
}

std::string ScriptDigest(std::string_view scriptText, std::string_view tail) {
    // FNV-1a over the bytes, with the length: enough to tell two scripts apart,
    // not a defence against anybody.
    std::uint64_t hash = 1469598103934665603ULL;
    for (const std::string_view part : {scriptText, tail}) {
        for (const char c : part) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    }
    char text[48];
    std::snprintf(text, sizeof text, "%zu-%016llx", scriptText.size() + tail.size(),
                  static_cast<unsigned long long>(hash));
    return text;
}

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
std::string WithExtension(const std::string& scriptPath, std::string_view extension) {
    const std::size_t slash = scriptPath.find_last_of("\\/");
    const std::size_t dot = scriptPath.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? scriptPath.substr(0, dot) : scriptPath) + std::string(extension);
}
}  // namespace

std::string JournalPathFor(const std::string& scriptPath) { return WithExtension(scriptPath, ".job"); }
std::string LockPathFor(const std::string& scriptPath) { return WithExtension(scriptPath, ".lock"); }

}  // namespace cadenzor::journal
