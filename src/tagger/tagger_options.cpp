/*
 * Turns the command line into TaggerOptions in one pass from left to right, or returns the
 * one-line message for the first wrong argument. A switch that takes a value reads the argument
 * after it through a lambda that also advances the loop index. The seven tag switches are found in
 * a table that gives each one's field and whether its value must be digits. Paths go through
 * LocalPath, and the given tag values are normalised once, after every argument has been read.
 */
#include "tagger/tagger_options.h"

#include <algorithm>
#include <string_view>

#include "tagger/local_path.h"

namespace cadenzor::tagger {
namespace {

// One tag switch: how it is spelled, the field its value sets, and whether that value must be a
// number.
struct ValueSwitch {
    std::string_view name;
    TagField field;
    bool digitsOnly;
};

// A year or a track number; more digits would not fit the tags' numbers.
constexpr std::size_t kMostDigits = 9;

constexpr ValueSwitch kValueSwitches[] = {
    {"--album", TagField::Album, false},     {"--artist", TagField::Artist, false},
    {"--year", TagField::Year, true},        {"--genre", TagField::Genre, false},
    {"--comment", TagField::Comment, false}, {"--title", TagField::Title, false},
    {"--track", TagField::Track, true},
};

}  // namespace

std::variant<TaggerOptions, std::string> ParseTaggerOptions(const std::vector<std::string>& arguments) {
    TaggerOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Returns the argument after the current one and moves i past it, so the loop does not
        // take the value for an argument of its own; at the end of the list it returns nullptr and
        // leaves i alone.
        const auto next = [&]() -> const std::string* {
            return i + 1 < arguments.size() ? &arguments[++i] : nullptr;
        };
        // Help does not end the parse: a wrong argument after --help still gives its message.
        if (argument == "--help" || argument == "-h" || argument == "/?") {
            options.help = true;
        } else if (argument == "--auto") {
            options.autoDetect = true;
        } else if (argument == "--nocheck") {
            options.noCheck = true;
        } else if (argument == "--scheme" || argument == "--fromfile") {
            const std::string* value = next();
            // For example, a command line that ends in "--scheme" gives "--scheme needs a value";
            // a later --scheme or --fromfile replaces an earlier one.
            if (value == nullptr) return argument + " needs a value";
            if (argument == "--scheme") {
                options.scheme = *value;
            } else {
                options.fromFile = LocalPath(*value);
            }
        } else if (const auto* valueSwitch =
                       std::find_if(std::begin(kValueSwitches), std::end(kValueSwitches),
                                    [&](const ValueSwitch& s) { return s.name == argument; });
                   valueSwitch != std::end(kValueSwitches)) {
            const std::string* value = next();
            if (value == nullptr) return argument + " needs a value";
            // "--year 1999" passes; "--track 03a" fails IsNumber, and a ten-digit year fails the
            // length test.
            if (valueSwitch->digitsOnly && (!IsNumber(*value) || value->size() > kMostDigits))
                return argument + " takes a number, not \"" + *value + "\"";
            // A repeated tag switch overwrites the earlier value, so the last one wins.
            options.given[valueSwitch->field] = *value;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return "unknown switch " + argument + " (--help lists the switches)";
        } else if (argument.size() > 1 && argument[0] == '@') {
            // Built piecewise: "@" + text trips GCC 12's false -Wrestrict at -O3.
            std::string listFile = "@";
            // Only the text after "@" is converted, and the "@" stays in front of it; a lone "@"
            // falls through to the plain files.
            listFile += LocalPath(argument.substr(1));
            options.targets.push_back(std::move(listFile));
        } else {
            options.targets.push_back(LocalPath(argument));
        }
    }
    // Runs once after the loop, so "--track 03" is stored as "3" and a value of only blanks is
    // dropped.
    options.given = Normalised(options.given);
    return options;
}

std::string UsageText() {
    return "Usage: cadenzor-tag [switches] FILE... | @LISTFILE\n"
           "Writes tags into audio files: ID3v2.3 and ID3v1 (MP3, MP2), Vorbis comments\n"
           "(Ogg Vorbis, Opus, Speex, FLAC), APEv2 (MusePack, WavPack, Monkey's Audio)\n"
           "and MP4 atoms (MP4, M4A).\n"
           "\n"
           "  --auto             take the tags from the file name and its folders:\n"
           "                     \"03 - Artist - Title\", \"Artist - 03 - Title\",\n"
           "                     \"03 - Title\", \"Artist - Title\", \"03. Title\", \"03 Title\",\n"
           "                     in folders \"Artist\\Album\" or \"Artist - Album\",\n"
           "                     an album as \"Album (1999)\" or \"1999 - Album\"\n"
           "  --scheme \"CODE\"    with --auto: read the name by a letter code instead:\n"
           "                     A artist, L album, N track number, T title, Y year,\n"
           "                     C comment, G genre, X disregard, \\ a folder boundary;\n"
           "                     other characters stand for themselves (\"A\\L\\N - T\")\n"
           "  --fromfile SOURCE  copy title, artist, album artist, album, track and disc\n"
           "                     numbers and totals, year, genre, comment, composer and\n"
           "                     the embedded pictures from the tags of SOURCE; a SOURCE\n"
           "                     without tags (a WAV file) is named as --auto reads names\n"
           "  --title TEXT, --artist TEXT, --album TEXT, --year NUMBER, --track NUMBER,\n"
           "  --genre NAME-OR-NUMBER, --comment TEXT\n"
           "                     set that tag; a value given here wins\n"
           "  --nocheck          a file of another format gets an APEv2 tag at its end\n"
           "  --help             this text\n"
           "  @LISTFILE          tag every file named in LISTFILE, one quoted path a line\n"
           "\n"
           "A file that cannot be tagged gives a message and exit code 2; a wrong\n"
           "command line exit code 1.\n";
}

}  // namespace cadenzor::tagger
