/*
 * Fixes how the text of a desktop entry is read, edited, hidden and shown again, working on
 * strings alone. Edits are compared as whole texts, so line ends, spacing and a missing last line
 * end count as much as the values. Setting a value is checked by reading it back, which ties
 * escaping and unescaping together. Hiding and showing are tested as a pair: hiding keeps a
 * replaced Hidden value in a key of its own, and showing uses it to restore the text byte for
 * byte, tried on chosen texts and on short texts built from a few pieces.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/linux/desktop_entry.h"

using namespace std::string_literals;

namespace {

TEST(DesktopEntry, ValuesOfTheMainGroupOnly) {
    struct Case {
        const char* text;
        std::optional<std::string> exec;
    } cases[] = {
        {"[Desktop Entry]\nExec=foo --bar\n", "foo --bar"},
        {"[Desktop Entry]\r\nExec=foo bar\r\n", "foo bar"},
        {"[Desktop Entry]\nExec=last line", "last line"},
        {"  [Desktop Entry]  \n  Exec = padded  \n", "padded  "},
        {"[Desktop Entry]\nExec=\n", ""},
        {"[Desktop Entry]\nExec=first\nExec=second\n", "first"},
        {"[Desktop Entry]\nExec=\\sa\\tb\\\\c\\nd\\re \\;f\\", " a\tb\\c\nd\re \\;f\\"},
        {"[Desktop Entry]\nExec[de]=lokal\n", std::nullopt},
        {"[Desktop Entry]\nexec=lower case\n", std::nullopt},
        {"[Desktop Entry]\n#Exec=comment\n", std::nullopt},
        {"[Desktop Entry]\nName=x\n[Desktop Action new]\nExec=action\n", std::nullopt},
        {"Exec=before any group\n[Desktop Entry]\nExec=inside\n", "inside"},
        {"[Other]\nExec=x\n", std::nullopt},
        {"[Desktop Entry]\nExec=one\n[Desktop Entry]\nExec=two\n", "one"},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopEntryValue(c.text, "Exec"), c.exec) << c.text;
    EXPECT_TRUE(hasDesktopEntryGroup("# c\n[Desktop Entry]\n"));
    EXPECT_FALSE(hasDesktopEntryGroup("[Desktop Entry\nExec=x\n"));
    // The s suffix gives a std::string of the full length; a plain literal would end at the zero
    // byte and the test would see harmless text.
    EXPECT_FALSE(isDesktopEntryText("[Desktop Entry]\nExec=a\0b\n"s));
}

// Only "true" and "1" hide, with trailing blanks ignored. The first Hidden key decides, so false
// followed by true is not hidden, and a key with a language or in another group does not count.
TEST(DesktopEntry, HiddenAndGnomeSwitch) {
    struct Case {
        const char* keys;
        bool hidden;
    } cases[] = {
        {"Hidden=true\n", true},
        {"Hidden=1\n", true},
        {"Hidden=true  \n", true},
        {"Hidden=false\n", false},
        {"Hidden=True\n", false},
        {"Hidden[de]=true\n", false},
        {"Hidden=false\nHidden=true\n", false},
        // GNOME's own switch: other desktops' autostart still starts the entry.
        {"X-GNOME-Autostart-enabled=false\n", false},
        {"X-GNOME-Autostart-enabled=0\n", false},
        {"X-GNOME-Autostart-enabled=true\n", false},
        {"\n[Other]\nHidden=true\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDesktopEntryHidden(std::string("[Desktop Entry]\nExec=a\n") + c.keys), c.hidden)
            << c.keys;
}

// A changed line keeps the spacing around its equals sign and its line end. If the old value
// already reads as the new one, the text stays untouched: a\sb means "a b" and is not rewritten. A
// new key goes after the group's last key, before blank lines and comments, and a missing group is
// added at the end.
TEST(DesktopEntry, SetAndRemoveChangeOneLine) {
    struct Case {
        const char* before;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"[Desktop Entry]\r\nExec = old\r\nName=x\r\n", "Exec", "new",
         "[Desktop Entry]\r\nExec = new\r\nName=x\r\n"},
        {"[Desktop Entry]\nExec=a\\sb\n", "Exec", "a b", "[Desktop Entry]\nExec=a\\sb\n"},
        {"[Desktop Entry]\nName[de]=x\nName=y\nName=z\n", "Name", "w",
         "[Desktop Entry]\nName[de]=x\nName=w\nName=z\n"},
        {"[Desktop Entry]\r\nName=x\r\n\r\n# actions\r\n[Desktop Action a]\r\nExec=y\r\n", "Exec", "z",
         "[Desktop Entry]\r\nName=x\r\nExec=z\r\n\r\n# actions\r\n[Desktop Action a]\r\nExec=y\r\n"},
        {"[Desktop Entry]\nName=x", "Exec", "z", "[Desktop Entry]\nName=x\nExec=z"},
        {"[Desktop Entry]", "Exec", "z", "[Desktop Entry]\nExec=z"},
        {"# note\n[Other]\nA=b", "Exec", "z", "# note\n[Other]\nA=b\n[Desktop Entry]\nExec=z\n"},
        {"", "Exec", "z", "[Desktop Entry]\nExec=z\n"},
        {"[Desktop Entry]\nExec=x\n", "Exec", " a\tb\nc\\", "[Desktop Entry]\nExec=\\sa\\tb\\nc\\\\\n"},
    };
    for (const Case& c : cases) {
        std::string after = setDesktopEntryValue(c.before, c.key, c.value);
        EXPECT_EQ(after, c.after) << c.before;
        EXPECT_EQ(desktopEntryValue(after, c.key), c.value) << c.before;
    }
    // Removal takes out each A of the group, not just the first; otherwise the second would become
    // the value in force.
    EXPECT_EQ(removeDesktopEntryKey("[Desktop Entry]\nA=1\nB=2\nA=3\n", "A"), "[Desktop Entry]\nB=2\nA=3\n");
    // When the last line goes and had no line end, the one before it loses its own, so the text
    // still ends without one.
    EXPECT_EQ(removeDesktopEntryKey("[Desktop Entry]\r\nA=1\r\nB=2", "B"), "[Desktop Entry]\r\nA=1");
    EXPECT_EQ(removeDesktopEntryKey("[Other]\nA=1\n", "A"), "[Other]\nA=1\n");
}

// Without a Hidden key, hiding adds a line and showing takes it away. With one, the line is
// changed in place and the old value is kept in the line after it, so "Hidden = false" and
// "Hidden=0" come back exactly as they were written.
TEST(DesktopEntry, HideThenShowGivesTheTextBack) {
    struct Case {
        const char* text;
        const char* hidden;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=foo\n",
         "[Desktop Entry]\nType=Application\nExec=foo\nHidden=true\n"},
        {"# top\r\n[Desktop Entry]\r\nName=A\r\nName[fr]=B\r\nExec=a\r\n\r\n[Desktop Action x]\r\nExec=b\r\n",
         "# top\r\n[Desktop Entry]\r\nName=A\r\nName[fr]=B\r\nExec=a\r\nHidden=true\r\n\r\n[Desktop Action "
         "x]\r\nExec=b\r\n"},
        {"[Desktop Entry]\nExec=foo", "[Desktop Entry]\nExec=foo\nHidden=true"},
        {"[Desktop Entry]\nHidden=false\nExec=foo\n",
         "[Desktop Entry]\nHidden=true\nX-Velocitrone-Hidden-Before=false\nExec=foo\n"},
        {"[Desktop Entry]\nHidden = false\nExec=foo\n",
         "[Desktop Entry]\nHidden = true\nX-Velocitrone-Hidden-Before=false\nExec=foo\n"},
        // The layout some desktops write: Hidden=false as the last key, or a number for false.
        {"[Desktop Entry]\nExec=foo\nHidden=false\n",
         "[Desktop Entry]\nExec=foo\nHidden=true\nX-Velocitrone-Hidden-Before=false\n"},
        {"[Desktop Entry]\r\nExec=foo\r\nHidden=0",
         "[Desktop Entry]\r\nExec=foo\r\nHidden=true\r\nX-Velocitrone-Hidden-Before=0"},
        {"[Desktop Entry]\nExec=foo\nX-GNOME-Autostart-enabled=true\n# end\n",
         "[Desktop Entry]\nExec=foo\nX-GNOME-Autostart-enabled=true\nHidden=true\n# end\n"},
    };
    for (const Case& c : cases) {
        std::string hidden = hideDesktopEntry(c.text);
        EXPECT_EQ(hidden, c.hidden);
        EXPECT_TRUE(isDesktopEntryHidden(hidden)) << c.text;
        EXPECT_EQ(showDesktopEntry(hidden), c.text);
    }
}

// Texts without the group, and last lines that end in bare CRs: hiding and showing again gives
// every byte back.
TEST(DesktopEntry, HideThenShowGivesOddTextsBack) {
    const char* texts[] = {
        "[Other]\nA=b\n",
        "[Other]\nA=b",
        "",
        "A=b\r",
        "# c\r\n[Other]\r\nA=b",
        "x\n\n",
        "[Desktop Entry]\nExec=a\r\r",
        "[Desktop Entry]\nExec=a\r\r\r",
        "[Desktop Entry]\r\nExec=a\r\r",
        "[Desktop Entry]\r",
        "[Desktop Entry]\r\r",
        "[Desktop Entry]\nExec=a\r\r\n",
    };
    for (const char* t : texts) {
        std::string hidden = hideDesktopEntry(t);
        EXPECT_TRUE(isDesktopEntryHidden(hidden)) << t;
        EXPECT_EQ(showDesktopEntry(hidden), t);
    }
    // Every text of up to five pieces that hiding changes comes back whole.
    const std::vector<std::string> pieces = {"[Desktop Entry]", "\n",  "\r", "Exec=a",
                                             "Hidden=false",    "[X]", "#"};
    // Works like a counter with seven-valued digits, each an index into `pieces`. Lengths 0 to 5
    // give 1 + 7 + 49 + 343 + 2401 + 16807 = 19608 texts.
    std::vector<size_t> at;
    size_t tried = 0;
    for (size_t length = 0; length <= 5; ++length) {
        at.assign(length, 0);
        for (;;) {
            std::string t;
            for (size_t p : at)
                t += pieces[p];
            std::string hidden = hideDesktopEntry(t);
            // A text that hiding leaves as it was gives showing nothing to undo, so it is not
            // counted.
            if (hidden != t) {
                ++tried;
                // Stops at the first text that does not come back, as one fault could otherwise
                // report thousands.
                ASSERT_EQ(showDesktopEntry(hidden), t) << "hidden: " << hidden;
            }
            // Raises the first digit; one that reaches seven returns to 0 and carries into the
            // next. When the carry runs past the last digit, all texts of this length are done.
            // For length 0 that happens right after the empty text.
            size_t k = 0;
            while (k < length && ++at[k] == pieces.size())
                at[k++] = 0;
            if (k == length)
                break;
        }
    }
    // Guards the loop itself: if hiding stopped changing texts, nothing would be compared and the
    // test would still pass.
    EXPECT_GT(tried, 10000u);
}

// These texts hold no kept old value, so showing sets the first Hidden to false. A later
// Hidden=true may stay since only the first counts, the GNOME switch is left alone, and an entry
// that is not hidden comes back unchanged.
TEST(DesktopEntry, ShowUndoesEveryWayOfSwitchingOff) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"[Desktop Entry]\nExec=a\nX-GNOME-Autostart-enabled=false\n",
         "[Desktop Entry]\nExec=a\nX-GNOME-Autostart-enabled=false\n"},
        {"[Desktop Entry]\nHidden=true\nExec=a\nHidden=true\n",
         "[Desktop Entry]\nHidden=false\nExec=a\nHidden=true\n"},
        {"[Desktop Entry]\nHidden=1\n", "[Desktop Entry]\nHidden=false\n"},
        {"[Desktop Entry]\nExec=a\n", "[Desktop Entry]\nExec=a\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showDesktopEntry(c.text), c.shown);
        EXPECT_FALSE(isDesktopEntryHidden(showDesktopEntry(c.text)));
    }
}

// The leading blank must be written as \s, because plain blanks after the equals sign are dropped
// on reading; the tab becomes \t. Reading the value back gives the original command.
TEST(DesktopEntry, MinimalEntry) {
    std::string text = minimalDesktopEntry("My App", " run\tme");
    EXPECT_EQ(text, "[Desktop Entry]\nType=Application\nName=My App\nExec=\\srun\\tme\n");
    EXPECT_EQ(desktopEntryValue(text, "Exec"), " run\tme");
}

} // namespace
