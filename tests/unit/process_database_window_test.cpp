// The window's start-up opening of the process description store: what went wrong reaches the
// person, with the same reason the terminal's --describe prints.
#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "protection/packing.h"
#include "protection/pdesc.h"
#include "protection/process_store.h"
#include "support/main_form_fixture.h"

namespace {

constexpr uint32_t quickRounds = 1000;

struct StoreAtStart : MainFormFixture {
    // The store is opened and closed through free functions and does not belong to the fixture, so
    // it is closed before the fixture's own clean-up; left open, it would reach the next test.
    void TearDown() override {
        CloseProcessDatabase();
        MainFormFixture::TearDown();
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> texts;
        for (const auto& [kind, text] : messages)
            if (kind == MessageKind::Error)
                texts.push_back(text);
        return texts;
    }
};

TEST_F(StoreAtStart, AStoreThatCannotBeUsedIsShownWithItsReason) {
    const StorePassPhrases phrases = defaultStorePassPhrases();
    const std::string image = makeStoreImage({{"bash", "The GNU command shell", ""}});
    const std::string damaged = "not a packed store";
    std::string reason;
    // Takes the wording from the same call on the same bytes, so the cases below follow whatever
    // the unpacking says. If nothing is thrown, reason stays empty and the assertion ends the
    // test.
    try {
        unpackStoreImage(damaged, phrases.unpack);
    } catch (const std::exception& e) {
        reason = e.what();
    }
    ASSERT_FALSE(reason.empty());
    // Ready and shown are independent: a damaged pld.dat beside a good pldt.dat leaves the store
    // usable yet still shows the bare reason, while with neither file the store is unusable and
    // nothing is shown.
    const struct Case {
        const char* what;
        std::string packed, sealed; // pld.dat and pldt.dat, none when empty
        bool ready;
        std::vector<std::string> shown;
    } cases[] = {
        {"a new store that reads", packStoreImage(image, phrases.unpack, quickRounds), "", true, {}},
        {"a damaged store and no former one",
         damaged,
         "",
         false,
         {std::string(ProcessDatabaseUnavailable) + "\n" + reason}},
        {"a damaged store beside the former one",
         damaged,
         sealStoreImage(image, phrases.store, quickRounds),
         true,
         {reason}},
        {"no store delivered at all", "", "", false, {}},
    };
    for (const Case& c : cases) {
        // Both files go first: the good pldt.dat of the third case would otherwise make the fourth
        // one ready.
        removeFile(file("pld.dat"));
        removeFile(file("pldt.dat"));
        if (!c.packed.empty())
            writeFileAtomically(file("pld.dat"), c.packed);
        if (!c.sealed.empty())
            writeFileAtomically(file("pldt.dat"), c.sealed);
        messages.clear();
        form->InitTimerTimer();
        EXPECT_EQ(GetProcessDescription("bash") == "The GNU command shell", c.ready) << c.what;
        EXPECT_EQ(errors(), c.shown) << c.what;
        form->hide();
    }
}

} // namespace
