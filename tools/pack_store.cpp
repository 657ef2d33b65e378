// Packs the process description table (a tab-separated text: file name, description,
// keywords; lines starting with "#" and blank lines are comments) into the program's delivered
// store, pld.dat: an SQLite image, packed and enciphered under the given pass phrase.
//   pack_store SOURCE.tsv OUTPUT [PASS_PHRASE]   (the build's own pass phrase when left out)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "protection/packing.h"
#include "protection/process_store.h"

namespace {

// Returns the rows in file order and throws at the first bad line, naming path and line number, so
// main stops before it opens any output.
std::vector<ProcessRecord> readTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<ProcessRecord> rows;
    std::set<std::string> names;
    std::string line;
    // The number also advances on skipped lines, so it matches what an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        // The file is opened in binary mode, so a CRLF ending can leave its '\r' here; it would
        // otherwise stick to the keywords.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, '\t');)
            cells.push_back(cell);
        // getline yields no empty cell after a final tab: "a\tb\t" splits into two cells, and this
        // adds the empty third, so keywords may be blank.
        if (line.back() == '\t')
            cells.push_back("");
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (cells.size() != 3)
            throw std::runtime_error(where + "a row has three fields separated by tabs");
        for (char c : cells[0])
            if ((c >= 'A' && c <= 'Z') || c == '/' || c == ' ')
                throw std::runtime_error(where + "a file name is lower case, without a folder or blanks");
        // insert() reports false in second when the name is already in the set.
        if (cells[0].empty() || !names.insert(cells[0]).second)
            throw std::runtime_error(where + "the file name \"" + cells[0] + "\" is empty or already listed");
        rows.push_back({cells[0], cells[1], cells[2]});
    }
    return rows;
}

} // namespace

// The table is read and packed in memory before the output is touched; any exception ends in the
// message below and exit code 1.
int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: pack_store SOURCE.tsv OUTPUT [PASS_PHRASE]\n");
        return 2;
    }
    const std::string phrase = argc == 4 ? argv[3] : VT_STORE_UNPACK_PHRASE;
    try {
        const std::string packed = packStoreImage(makeStoreImage(readTable(argv[1])), phrase);
        const std::string out = argv[2];
        // Writing beside the target and renaming at the end keeps an existing output intact if
        // writing fails.
        const std::string tmp = out + ".part";
        {
            // The inner block closes the stream before the rename.
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f.write(packed.data(), std::streamsize(packed.size()));
            if (!f.flush())
                throw std::runtime_error("cannot write " + tmp);
        }
        std::filesystem::rename(tmp, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pack_store: %s\n", e.what());
        return 1;
    }
    return 0;
}
