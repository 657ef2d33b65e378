/*
 * Checks the splitter that cuts a text at its top-level commas, the lookup of name=value tokens
 * and the encoding that lets a value contain the splitter's own characters. Tables of small texts
 * fix the grammar, and random texts then look for inputs that break it. Encoding, splitting and
 * lookup belong together: a value goes through encodeToken into the text, and tokenValue returns
 * it decoded.
 */
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>

#include "text/tokens.h"

namespace {

std::vector<std::string> split(const std::string& text) {
    return Tokens(text).list;
}

// Returns the message of the error the constructor raises, or an empty string when the text is
// accepted.
std::string errorOf(const std::string& text) {
    try {
        Tokens t(text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

using List = std::vector<std::string>;

// One pair of braces around the whole text is removed before splitting, so "{a,b}" gives two
// tokens. An empty token between commas is kept, but a comma at the end adds none.
TEST(Tokens, SplitsAtTopLevelCommas) {
    struct Case {
        const char* text;
        List tokens;
    } cases[] = {
        {"a, b ,c", {"a", "b", "c"}},
        {"{a,b},c", {"a,b", "c"}},
        {"{a,b}", {"a", "b"}},
        {"x,\"y,z\"", {"x", "y,z"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a"}},
        {"", {}},
        {" \t\r\n ", {}},
        {"{{a},{b}}", {"a", "b"}},
        {"x, {a}", {"x", "{a}"}}, // the brace test comes before trimming
        {"a={x,y},b=2", {"a={x,y}", "b=2"}},
        {"a=\"1,2", {"a=\"1,2"}}, // an open quote swallows the rest
        {"{}", {}},
        {"\"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.text), c.tokens) << c.text;
    // A braced token can be split again.
    EXPECT_EQ(split(split("{a,b},c")[0]), (List{"a", "b"}));
}

TEST(Tokens, UnbalancedBracesRaiseWithTheText) {
    EXPECT_EQ(errorOf("{a"), "Tokens, {...} do not match, {a");
    // The message shows the text after its outer braces are gone: "{{a}" is reported as "{a".
    EXPECT_EQ(errorOf("{{a}"), "Tokens, {...} do not match, {a");
    EXPECT_EQ(errorOf("a}"), "Tokens, {...} do not match, a}");
    // The numbers of opening and closing braces agree here, and that suffices even in the wrong
    // order.
    EXPECT_EQ(errorOf("}{"), "");
}

TEST(Tokens, ValuesAreFoundByNameWithoutRegardToCase) {
    Tokens t("speed=5,Speed=7,name=a|b<c>*d,flag,x=");
    // The first match wins, so "Speed" finds speed=5 and not Speed=7.
    EXPECT_EQ(t.tokenValue("Speed"), "5");
    EXPECT_EQ(t.tokenValue("NAME"), "a,b{c}#d");
    // A token without "=", an empty value and a missing name all give an empty string; callers
    // cannot tell them apart.
    EXPECT_EQ(t.tokenValue("flag"), "");
    EXPECT_EQ(t.tokenValue("x"), "");
    EXPECT_EQ(t.tokenValue("spee"), "");
    EXPECT_EQ(t.tokenValue("missing"), "");
}

TEST(Tokens, EncodeAndDecode) {
    EXPECT_EQ(encodeToken("x{1},#2"), "x<1>|*2");
    EXPECT_EQ(decodeToken("x<1>|*2"), "x{1},#2");
    EXPECT_EQ(encodeToken("CTRL+SHIFT+R"), "CTRL+SHIFT+R");
    // These four stand in for braces, comma and # in encoded text. Accepting them in a value would
    // make decoding turn them into something else.
    for (char c : std::string("<>|*")) {
        try {
            encodeToken(std::string("a") + c + "b");
            ADD_FAILURE() << c << " was encoded";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("The character ") + c + " is not allowed");
        }
    }
}

// Random texts never crash or hang the splitter, and encoded values always come back.
TEST(Tokens, RandomInput) {
    // A fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937 rng(20261215);
    const std::string alphabet = "{}\",=ab <>|*#\t\x01\xe9";
    for (int round = 0; round < 200000; ++round) {
        std::string text(rng() % 40, ' ');
        for (char& c : text)
            c = alphabet[rng() % alphabet.size()];
        try {
            Tokens t(text);
            t.tokenValue("a");
        } catch (const std::runtime_error& e) {
            // Unbalanced braces are the one error allowed; another message or exception type fails
            // the test.
            ASSERT_EQ(std::string(e.what()).rfind("Tokens, {...} do not match, ", 0), 0u);
        }
    }
    // Leaves out the four characters encodeToken rejects, and quotes. "=" stays in, so a value has
    // to survive having one of its own.
    const std::string safe = "{}#,=ab x+";
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::string> values(1 + rng() % 5);
        std::string text;
        for (size_t i = 0; i < values.size(); ++i) {
            std::string& v = values[i];
            v.resize(rng() % 12);
            for (char& c : v)
                c = safe[rng() % safe.size()];
            // Blanks at the ends of a value are not kept by the grammar.
            while (!v.empty() && v.back() == ' ')
                v.pop_back();
            while (!v.empty() && v.front() == ' ')
                v.erase(0, 1);
            // A value "a,{" as the first one becomes "n0=a|<,". The comma after the last value is
            // harmless, as it adds no token.
            text += "n" + std::to_string(i) + "=" + encodeToken(v) + ",";
        }
        Tokens t(text);
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(t.tokenValue("n" + std::to_string(i)), values[i]) << text;
    }
}

} // namespace
