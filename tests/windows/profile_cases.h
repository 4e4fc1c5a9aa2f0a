#pragma once

// One table of private-profile operations that both platforms must answer
// alike: the Win32 platform (Wine's real GetPrivateProfileStringA and
// WritePrivateProfileStringA) in the cross-built tests, and the POSIX
// emulation in the native ones. The values read back are the contract.
//
// The file bytes may differ: Wine rewrites the whole file on every write and
// drops its blank lines, and the blanks around values (those before a value
// at once, those after it when a later write rewrites the file). Windows
// edits the file in place and keeps every other line as it was; our
// emulation follows Windows, since Cadenzor's users run Windows and a
// settings file edited by hand should keep its layout. The values read back
// are the same either way. A case that shows a difference gives Wine's bytes
// separately.
//
// Two reads answer differently and are left out, since Cadenzor never makes
// them: Wine reads a key that stands before the first section header under
// the empty section name, and takes a line ";key=value" as the key ";key";
// the emulation finds neither.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace cadenzor::profile_cases {

struct Write {
    std::string section;
    std::string key;
    std::string value;
};

struct Read {
    std::string section;
    std::string key;
    std::string expected;
    std::size_t bufferSize = 255;
};

struct Case {
    const char* name;
    std::optional<std::string> initialFile;  // no file at all when empty
    std::vector<Write> writes;
    std::vector<Read> reads;
    std::optional<std::string> expectedFile;  // the bytes afterwards, when checked
    std::optional<std::string> wineFile;      // Wine's bytes, where they differ
};

inline const std::string kLong300 = [] {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "-b 192 -h ";
    return text;
}();

inline std::vector<Case> Cases() {
    return {
        {"missing file, section and key read as empty",
         std::nullopt,
         {},
         {{"Control Data", "frmMain.txtPath.Value", ""}},
         std::nullopt,
         std::nullopt},
        {"a file written from scratch holds its sections in order of writing",
         std::nullopt,
         {{"Form Data", "frmMain.Left", "120"},
          {"Control Data", "frmMain.chkDel.Value", "1"},
          {"Form Data", "frmMain.Top", "240"}},
         {{"Form Data", "frmMain.Left", "120"},
          {"Form Data", "frmMain.Top", "240"},
          {"Control Data", "frmMain.chkDel.Value", "1"}},
         "[Form Data]\r\nfrmMain.Left=120\r\nfrmMain.Top=240\r\n[Control Data]\r\nfrmMain.chkDel.Value=1\r\n",
         std::nullopt},
        {"sections and keys match without regard to case; the file keeps its spelling",
         "[Control Data]\r\nfrmMain.cmbEnc.Value=Lame\r\n",
         {{"CONTROL DATA", "FRMMAIN.CMBENC.VALUE", "FLAC"}},
         {{"control data", "frmmain.cmbenc.value", "FLAC"}, {"Control Data", "frmMain.cmbEnc.Value", "FLAC"}},
         "[Control Data]\r\nfrmMain.cmbEnc.Value=FLAC\r\n",
         std::nullopt},
        {"blanks around names and values are dropped",
         "[ Form Data ]\r\n  frmMain.Left =   120  \r\n\tfrmMain.Top\t=\t240\t\r\n",
         {},
         {{"Form Data", "frmMain.Left", "120"}, {" Form Data ", " frmMain.Left ", "120"},
          {"Form Data", "frmMain.Top", "240"}},
         std::nullopt,
         std::nullopt},
        {"blanks inside a value stay, and a written value with outer blanks reads back without them",
         std::nullopt,
         {{"Control Data", "frmMain.cmblame.Value", "  -b 192  -h  "}, {"Control Data", "frmMain.txtPath.Value", "x"}},
         {{"Control Data", "frmMain.cmblame.Value", "-b 192  -h"}},
         "[Control Data]\r\nfrmMain.cmblame.Value=  -b 192  -h  \r\nfrmMain.txtPath.Value=x\r\n",
         "[Control Data]\r\nfrmMain.cmblame.Value=-b 192  -h\r\nfrmMain.txtPath.Value=x\r\n"},
        {"one pair of enclosing quotes is dropped, other quotes stay",
         "[q]\r\ndouble=\"C:\\My Music\\\"\r\nsingle='x'\r\ntwo=\"\"a\"\"\r\n"
         "open=\"abc\r\nmixed=\"abc'\r\ninner=a \"b\" c\r\nlone=\"\r\nempty=\"\"\r\nspaced=  \"a\"  \r\n",
         {},
         {{"q", "double", "C:\\My Music\\"},
          {"q", "single", "x"},
          {"q", "two", "\"a\""},
          {"q", "open", "\"abc"},
          {"q", "mixed", "\"abc'"},
          {"q", "inner", "a \"b\" c"},
          {"q", "lone", "\""},
          {"q", "empty", ""},
          {"q", "spaced", "a"}},
         std::nullopt,
         std::nullopt},
        {"a written quoted value loses its quotes when read back",
         std::nullopt,
         {{"Control Data", "frmTag.txtComment.Value", "\"live\""}},
         {{"Control Data", "frmTag.txtComment.Value", "live"}},
         "[Control Data]\r\nfrmTag.txtComment.Value=\"live\"\r\n",
         std::nullopt},
        {"a 300-character value comes back as its first 254 characters",
         std::nullopt,
         {{"Control Data", "frmMain.cmblame.Value", kLong300}},
         {{"Control Data", "frmMain.cmblame.Value", kLong300.substr(0, 254)},
          {"Control Data", "frmMain.cmblame.Value", kLong300.substr(0, 9), 10},
          {"Control Data", "frmMain.cmblame.Value", "", 1}},
         std::nullopt,
         std::nullopt},
        {"a new key goes to the end of its section, a new section to the end of the file",
         "[Form Data]\r\nfrmMain.Left=1\r\n[Control Data]\r\nfrmMain.chkTag.Value=0\r\n",
         {{"Form Data", "frmMain.Top", "2"}, {"Other", "k", "v"}, {"Control Data", "frmMain.chkTag.Value", "1"}},
         {{"Form Data", "frmMain.Top", "2"}, {"Other", "k", "v"}, {"Control Data", "frmMain.chkTag.Value", "1"}},
         "[Form Data]\r\nfrmMain.Left=1\r\nfrmMain.Top=2\r\n[Control Data]\r\nfrmMain.chkTag.Value=1\r\n"
         "[Other]\r\nk=v\r\n",
         std::nullopt},
        {"blank lines and comments of a hand-edited file",
         "; Cadenzor settings\r\n\r\n[Form Data]\r\n;frmMain.Left=999\r\nfrmMain.Left=10\r\n\r\n"
         "[Control Data]\r\nfrmMain.txtPath.Value=D:\\Out\\ ; not a comment\r\n",
         {{"Form Data", "frmMain.Left", "20"}},
         {{"Form Data", "frmMain.Left", "20"},
          {"Control Data", "frmMain.txtPath.Value", "D:\\Out\\ ; not a comment"}},
         "; Cadenzor settings\r\n\r\n[Form Data]\r\n;frmMain.Left=999\r\nfrmMain.Left=20\r\n\r\n"
         "[Control Data]\r\nfrmMain.txtPath.Value=D:\\Out\\ ; not a comment\r\n",
         "; Cadenzor settings\r\n[Form Data]\r\n;frmMain.Left=999\r\nfrmMain.Left=20\r\n"
         "[Control Data]\r\nfrmMain.txtPath.Value=D:\\Out\\ ; not a comment\r\n"},
        {"only the first of duplicate sections and keys counts, and writing changes the first",
         "[Control Data]\r\na=1\r\na=2\r\n[Control Data]\r\na=3\r\nb=4\r\n",
         {{"Control Data", "a", "5"}},
         {{"Control Data", "a", "5"}, {"Control Data", "b", ""}},
         "[Control Data]\r\na=5\r\na=2\r\n[Control Data]\r\na=3\r\nb=4\r\n",
         std::nullopt},
        {"a value may hold equals signs; an empty value reads as empty",
         "[s]\r\nopts=--preset=standard -V=2\r\nempty=\r\n",
         {{"s", "forgotten", ""}},
         {{"s", "opts", "--preset=standard -V=2"}, {"s", "empty", ""}, {"s", "forgotten", ""}},
         "[s]\r\nopts=--preset=standard -V=2\r\nempty=\r\nforgotten=\r\n",
         std::nullopt},
        {"a last line without a line end",
         "[s]\r\na=1",
         {{"s", "b", "2"}},
         {{"s", "a", "1"}, {"s", "b", "2"}},
         "[s]\r\na=1\r\nb=2\r\n",
         std::nullopt},
        {"lines without an equals sign are no keys",
         "[s]\r\njust text\r\nk=v\r\n",
         {},
         {{"s", "just text", ""}, {"s", "k", "v"}},
         std::nullopt,
         std::nullopt},
    };
}

}  // namespace cadenzor::profile_cases
