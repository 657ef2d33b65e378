#pragma once
#include <string>
#include <vector>

// A text split into items at commas, where braces group items (and may nest) and double quotes
// protect commas. A braced or quoted item loses its outer pair, so it can be split again.
class Tokens {
public:
    // Throws "Tokens, {...} do not match, " + the text when the braces do not balance.
    explicit Tokens(const std::string& text);

    // The decoded value of the first item "name=value" whose name matches without regard to
    // case; empty when there is none.
    std::string tokenValue(const std::string& name) const;

    std::vector<std::string> list;
};

// Values are stored with "{", "}", ",", "#" replaced by "<", ">", "|", "*", so they cannot break
// the grammar. encodeToken throws "The character X is not allowed" for a reserved character.
std::string encodeToken(const std::string& text);
std::string decodeToken(const std::string& text);
