// The one escaping rule of every text written for people.

#include "kavri/win/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

namespace KAVRI_UNIT_ID {

using Kavri::Win::PrintableLines;
using Kavri::Win::PrintableText;

TEST(PrintableText, ActingAndHiddenCharactersShowAsEscapes) {
    struct Case {
        std::string text;
        const char* shown;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"plain ASCII: 10 mm/min", "plain ASCII: 10 mm/min"},
             {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
             {std::string("nul\0end", 7), "nul\\u0000end"},
             {"\x1b[2J\x1b]0;title\x07", "\\u001b[2J\\u001b]0;title\\u0007"},
             {"del\x7f", "del\\u007f"},
             {"\xc2\x80 \xc2\x85 \xc2\x9b" "31m \xc2\x9f", "\\u0080 \\u0085 \\u009b31m \\u009f"},
             {"hole\xe2\x80\x8b" "1", "hole\\u200b1"},                       // zero-width space
             {"\xe2\x80\x8c\xe2\x80\x8d\xe2\x80\x8e\xe2\x80\x8f", "\\u200c\\u200d\\u200e\\u200f"},
             {"abc\xe2\x80\xae" "fed", "abc\\u202efed"},                     // right-to-left override
             {"\xe2\x81\xa6x\xe2\x81\xa9", "\\u2066x\\u2069"},               // isolates
             {"\xe2\x80\xa8\xe2\x80\xa9", "\\u2028\\u2029"},                 // line and paragraph separators
             {"\xef\xbb\xbfid \xd8\x9c \xe2\x81\xa0", "\\ufeffid \\u061c \\u2060"},
             {"caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x94\xa7 \xc2\xa0", "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x94\xa7 \xc2\xa0"},
             {"\xff\xc3(\xe2\x82", "\\xff\\xc3(\\xe2\\x82"},                // no UTF-8
             {"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},       // overlong, surrogate
         })
        EXPECT_EQ(PrintableText(c.text), c.shown) << c.shown;
}

TEST(PrintableText, LinesKeepTheirBreaksOnly) {
    EXPECT_EQ(PrintableLines("{\n  \"a\": \"x\x7f\xc2\x9b\"\n}"), "{\n  \"a\": \"x\\u007f\\u009b\"\n}");
    EXPECT_EQ(PrintableLines("a\r\nb\t"), "a\\r\nb\\t");
}

}  // namespace KAVRI_UNIT_ID
