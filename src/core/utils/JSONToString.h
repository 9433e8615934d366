#pragma once

#include <string>

#include "runtime/Json.h"

namespace game {

// Writes a data value as text, in the forms the log lines and the server
// envelope use.
//  - plain form: keys unquoted, texts quoted but unescaped: {a: true,b: [1,"x"]}
//  - quoted-key form (`withKeyQuotes`): keys quoted, texts escaped as JSON requires
//  - pretty form: the separator "," is followed by a line break and `offset` tabs
// Object members are written "key: value" and sorted as whole texts by character
// code. Numbers take their shortest decimal text that reads back as the same value
// (1e+21 from 10^21 on); numbers that are not finite are written as null.
// Binary values are written as the empty text.
class JSONToString {
public:
    static std::string convert(const runtime::Json& value, bool withKeyQuotes = false, bool pretty = false,
                               unsigned offset = 0);

    // The shortest decimal text of a finite number that reads back as the same
    // value, formatted like the scripting runtime's number-to-text conversion.
    static std::string numberToString(double value);
};

}  // namespace game
