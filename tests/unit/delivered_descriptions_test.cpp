// The process description table the program delivers, read as it is written.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "platform/files.h"

namespace {

// The keywords of each program of the delivered description table.
std::map<std::string, std::string> deliveredKeywords() {
    std::map<std::string, std::string> rows;
    std::istringstream in(readWholeFile(std::string(VT_DATA_DIR) + "/process_descriptions.tsv"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        rows[line.substr(0, a)] = b == std::string::npos ? "" : line.substr(b + 1);
    }
    return rows;
}

// "Optimize Startup Settings" switches off what the table calls optional: never a program whose
// absence at log-on costs the user more than convenience.
TEST(DeliveredDescriptions, OnlyConveniencesAreOptional) {
    const auto rows = deliveredKeywords();
    const struct {
        const char* program;
        bool optional;
    } cases[] = {
        {"deja-dup-monitor", false},
        {"update-notifier", false},
        {"update-manager", false},
        {"gnome-software", false},
        {"gnome-software-service", false},
        {"snap-store", false},
        {"nextcloud", false},
        {"syncthing", false},
        {"dropbox", false},
        {"onedrive", false},
        {"evolution-alarm-notify", false},
        {"korgac", false},
        {"blueman-applet", false},
        {"tracker-miner-fs-3", true},
        {"baloo_file", true},
        {"discord", true},
        {"copyq", true},
        {"steam", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ASSERT_TRUE(rows.count(c.program));
        EXPECT_EQ(rows.at(c.program).find("Optional") != std::string::npos, c.optional);
    }
}

} // namespace
