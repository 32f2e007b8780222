#pragma once
// What each command of kavricam takes: its usage (the line wrong arguments
// show) and a line per option saying what it does and its default, as
// `kavricam COMMAND --help` prints them.

#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

namespace Kavri::Cam::App {

struct OptionHelp {
    std::string_view option;  // as typed, with its value's name ("--out DIR")
    std::string_view text;    // what it does, then its default
};

struct CommandHelp {
    std::string_view name;
    std::string_view usage;    // "kavricam generate DOC ...", lines joined by '\n'
    std::string_view summary;  // what the command does, one line
    std::span<const OptionHelp> options;
};

// Every command, in the order `kavricam --help` lists them.
std::span<const CommandHelp> CommandHelps();
// The command of that name; none for an unknown name.
const CommandHelp* FindCommandHelp(std::string_view name);
// The usage of a command in the table (empty for an unknown name).
std::string_view UsageOf(std::string_view name);

// Whether the arguments ask for help: --help or -h among them.
bool AsksForHelp(const std::vector<std::string_view>& args);
// The command's usage, what it does and a line per option.
void PrintCommandHelp(const CommandHelp& command, std::ostream& out);

}  // namespace Kavri::Cam::App
