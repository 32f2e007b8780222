#pragma once
// The one escaping rule of every text the programs write for people (the
// terminal, listings, dumps): a character that would act on a terminal or
// hide itself is written as an escape that shows what it is.
//
//   \n \t \r             line feed, tab, carriage return
//   \u0000 ... \u001f    the other C0 controls, DEL (\u007f), the C1 controls
//                        (\u0080 ... \u009f, U+009B is a one-byte CSI)
//   \u200b, \u202e ...   zero-width characters and bidirectional marks, so
//                        that "hole\u200b1" is not read as "hole1"
//   \xNN                 a byte that is no UTF-8
//
// Every other character, printable ASCII and UTF-8 alike, stays as it is.

#include <string>
#include <string_view>

namespace Kavri::Win {

// The text as one line: line breaks are escaped too.
std::string PrintableText(std::string_view text);

// The text with its line breaks (\n) kept: for a listing or a JSON dump of
// several lines, whose strings already escape their own line breaks.
std::string PrintableLines(std::string_view text);

// Whether the character is one PrintableText writes as an escape.
bool IsEscapedCharacter(char32_t code);

}  // namespace Kavri::Win
