#pragma once
// A program as skins, settings and commands name it: "program|arguments".
// The program part takes "\" and drive letters; a path with a folder in it
// is found without regard to case and made absolute, a bare name is looked
// for on PATH. The arguments are split at blanks, double quotes group
// (and are removed); nothing else is special: "$", "*", "~" and backquotes
// stay as they are, since no shell ever sees them.
#include <string>
#include <string_view>
#include <vector>

namespace dw {

struct ProgramLine {
  // The file to start; argv[0] is the same text.
  std::string file;
  std::vector<std::string> argv;
  // The child's working folder: the program's own; "" (ours) for a name
  // found on PATH.
  std::string folder;
};

// The program file alone (a path, any blanks in it belong to it).
ProgramLine ProgramFile(std::string_view program);
// The program before the first "|", its arguments after it.
ProgramLine ReadProgramLine(std::string_view field);
// Blank-separated arguments with double-quote grouping; an open quote runs
// to the end.
std::vector<std::string> SplitArguments(std::string_view text);
// The command line as the log shows it: the program in double quotes, then
// a blank and the arguments as written when there are any ("|" given).
std::string QuotedCommandLine(std::string_view field);

}  // namespace dw
