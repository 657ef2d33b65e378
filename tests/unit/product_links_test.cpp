/*
 * Checks how the text of an INI file replaces a product's built-in addresses, first from strings,
 * then from paths on disk, and last with the sample in the data directory. Results pass through
 * urls, so the comparison in expectLinks sees complete addresses, and the expected side is built
 * from builtIn by with. Parsing is tested through applyLinksIni and reading through
 * readProductLinks, so a failure in the second test alone points at the file handling.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/product_links.h"
#include "platform/files.h"
#include "support/fixture_tree.h"

namespace {

// builtIn below spells this name out in its four addresses, so the two have to change together.
const char* const host = "host.test";

// The addresses as the program opens them.
ProductLinks urls(const ProductLinks& links) {
    return {ToUrl(links.product), ToUrl(links.site), ToUrl(links.update), ToUrl(links.tutorial)};
}

void expectLinks(const ProductLinks& got, const ProductLinks& want, const std::string& what) {
    EXPECT_EQ(got.product, want.product) << what;
    EXPECT_EQ(got.site, want.site) << what;
    EXPECT_EQ(got.update, want.update) << what;
    EXPECT_EQ(got.tutorial, want.tutorial) << what;
}

const ProductLinks builtIn = {"http://host.test/products/velocitrone/", "http://host.test",
                              "http://host.test/support/downloads/", "http://host.test/support/tutorials/"};

// builtIn with some addresses replaced; an empty one keeps the built-in address.
ProductLinks with(const std::string& product, const std::string& site, const std::string& update,
                  const std::string& tutorial) {
    // An empty argument means "unchanged", so an expected address that is itself empty cannot be
    // written with this helper.
    return {product.empty() ? builtIn.product : product, site.empty() ? builtIn.site : site,
            update.empty() ? builtIn.update : update, tutorial.empty() ? builtIn.tutorial : tutorial};
}

TEST(ProductLinks, LinksIniReplacesTheBuiltInAddressesItNamesWithAValue) {
    const struct Case {
        const char* what;
        std::string ini;
        ProductLinks want;
    } cases[] = {
        {"no file text", "", builtIn},
        {"the delivered sample: every value empty",
         "UPDATE_LINK=\nPRODUCT_LINK=\nSITE_LINK=\nTUTORIAL_LINK=\n", builtIn},
        {"blanks around a value go, the scheme is added", "UPDATE_LINK=  www.example.org/get \t\n",
         with("", "", "http://www.example.org/get", "")},
        {"an address with a scheme is opened as written", "PRODUCT_LINK=https://x/y",
         with("https://x/y", "", "", "")},
        {"a value of blanks only keeps the built-in address", "SITE_LINK= \t \nTUTORIAL_LINK=t.org",
         with("", "", "", "http://t.org")},
        {"keys regardless of letter case", "update_link=u.org\nSite_Link=s.org\npRODUCT_lINK=p.org",
         with("http://p.org", "http://s.org", "http://u.org", "")},
        {"the first line of a key wins", "TUTORIAL_LINK=first.org\nTUTORIAL_LINK=second.org\n",
         with("", "", "", "http://first.org")},
        {"an empty first line of a key still wins", "SITE_LINK=\nSITE_LINK=second.org\n", builtIn},
        {"a key is not trimmed",
         " UPDATE_LINK=a.org\nUPDATE_LINK =b.org\nUPDATE_LINKS=c.org\nUPDATE_LINK=d.org",
         with("", "", "http://d.org", "")},
        {"the value is everything after the first =", "PRODUCT_LINK=x.org/?a=b&c==d",
         with("http://x.org/?a=b&c==d", "", "", "")},
        {"CRLF line ends", "SITE_LINK=s.org\r\nUPDATE_LINK=\r\nTUTORIAL_LINK=https://t.org/\r\n",
         with("", "http://s.org", "", "https://t.org/")},
        {"a UTF-8 byte-order mark, as some editors write, is not part of the first key",
         "\xEF\xBB\xBFUPDATE_LINK=u.org\n", with("", "", "http://u.org", "")},
        {"lines without = are passed over", "[links]\nPRODUCT_LINK\n; a note\nPRODUCT_LINK=p.org\n",
         with("http://p.org", "", "", "")},
    };
    // Each case starts from fresh built-in addresses, so no case depends on the one before it.
    for (const Case& c : cases)
        expectLinks(urls(applyLinksIni(builtInLinks(host), c.ini)), c.want, c.what);
}

TEST(ProductLinks, ReadsTheFileWhenThereIsOneAndKeepsTheBuiltInAddressesOtherwise) {
    FixtureTree t;
    t.write("links.ini", "UPDATE_LINK=  www.example.org/get  \r\nSITE_LINK=\r\n");
    // On Linux a directory can be opened for reading although its reads then fail, so this path
    // differs from that of a missing file.
    t.mkdir("folder.ini");
    expectLinks(urls(readProductLinks(host, t.path("links.ini"))),
                with("", "", "http://www.example.org/get", ""), "a file");
    expectLinks(urls(readProductLinks(host, t.path("missing.ini"))), builtIn, "no file");
    expectLinks(urls(readProductLinks(host, t.path("folder.ini"))), builtIn, "a folder of that name");
    expectLinks(urls(readProductLinks(host, "")), builtIn, "no path");
}

TEST(ProductLinks, TheDeliveredSampleNamesEveryKeyAndChangesNothing) {
    const std::string path = VT_DATA_DIR "/links.ini";
    expectLinks(urls(readProductLinks(host, path)), builtIn, "the sample as delivered");
    // The sample with a value written after every "=": each of its keys must reach its address.
    std::string filled;
    // "UPDATE_LINK=" becomes "UPDATE_LINK=set.example". A key missing from the sample or misspelt
    // there would leave its address at host.test and fail the comparison below.
    for (char ch : readWholeFile(path))
        filled += ch == '=' ? std::string("=set.example") : std::string(1, ch);
    const std::string set = "http://set.example";
    expectLinks(urls(applyLinksIni(builtInLinks(host), filled)), {set, set, set, set},
                "the sample filled in");
}

} // namespace
