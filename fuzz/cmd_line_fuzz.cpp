// Feeds arbitrary lines through everything the batch interpreter does to a
// line before it runs anything: percent expansion, parsing, command-word
// recognition, argv splitting and argument path mapping.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cmd/argument_paths.h"
#include "cmd/builtins.h"
#include "cmd/command_line_split.h"
#include "cmd/line_parser.h"
#include "cmd/percent_expansion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cadenzor::cmd;
    const std::string raw(reinterpret_cast<const char*>(data), size);
    // Only four-character names expand, and their value carries a percent sign, operators and a
    // quote, so expanded text feeds the parser characters that the raw line may not hold.
    const auto lookup = [](std::string_view name) -> std::optional<std::string> {
        if (name.size() == 4) return std::string(name) + "%&|\"";
        return std::nullopt;
    };
    const std::string line = ExpandPercents(raw, lookup, {"go.bat", "a b"});
    // Lines the remark check accepts stop here, so only lines that reach ParseLine get the
    // structural checks below.
    if (IsRemark(line)) return 0;
    const ParsedLine parsed = ParseLine(line);
    // A parse error must leave no pipelines behind, so a failed line never yields half-parsed
    // commands.
    if (!parsed.error.empty() && !parsed.pipelines.empty()) std::abort();
    (void)LabelName(line);
    for (const Pipeline& pipeline : parsed.pipelines) {
        if (pipeline.commands.empty()) std::abort();
        for (const SimpleCommand& command : pipeline.commands) {
            for (const Redirection& r : command.redirections) {
                if (r.handle < 0 || r.handle > 2) std::abort();
                // A duplicating redirection must point at a handle from 0 to 2; any other kind
                // must name a non-empty target.
                if (r.kind == RedirectKind::Duplicate ? (r.duplicateOf < 0 || r.duplicateOf > 2) : r.target.empty()) {
                    std::abort();
                }
            }
            const CommandWord word = IdentifyCommand(command.text);
            (void)SplitBuiltinArguments(word.arguments);
            // The results are thrown away: these calls run only so that any crash on the split
            // arguments or their mapped paths surfaces.
            for (const std::string& argument : SplitCommandLine(command.text)) {
                (void)HasWildcard(MapArgument(argument));
            }
        }
    }
    return 0;
}
