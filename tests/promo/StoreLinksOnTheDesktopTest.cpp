// The store pages through the desktop's own link opener, with a fake xdg-open.

#include "support/FakeXdgOpen.h"

#include "platform/linux/SystemLinkOpener.h"
#include "promo/StoreLinks.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

using StoreLinksOnTheDesktop = FakeXdgOpen;
using Calls = std::vector<std::vector<std::string>>;

// openStorePage reports true before the outcome of the first launch is settled, and the web page
// is launched after that. The calls may therefore be read only once the poll has succeeded; read
// earlier, the list could still lack the second address.
TEST_F(StoreLinksOnTheDesktop, TheStorePageFallsBackToTheWebWhenTheStoreSchemeHasNoHandler) {
    fakeOpener("4");
    SystemLinkOpener opener(log);
    EXPECT_TRUE(openStorePage(opener, log, "tamborilPackage", "com.peekapair.tamboril"));
    ASSERT_TRUE(pollUntilAllReaped(opener));
    EXPECT_EQ(calls(), (Calls{{"market://details?id=com.peekapair.tamboril"},
                              {"https://play.google.com/store/apps/details?id=com.peekapair.tamboril"}}));
    EXPECT_TRUE(log.lines().empty());
}

// No fake opener is installed here, so neither launch can start. That is known at once: the result
// is false and the line is complete without polling, with the system's reason given separately for
// each address.
TEST_F(StoreLinksOnTheDesktop, NoOpenerAtAllIsLoggedAtOnceWithEachLinksReason) {
    SystemLinkOpener opener(log);
    EXPECT_FALSE(openStorePage(opener, log, "quenlowPackage", "com.a.b"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "store link: could not open the page of quenlowPackage: nothing opened "
              "market://details?id=com.a.b (xdg-open could not be started: No such file or "
              "directory) nor https://play.google.com/store/apps/details?id=com.a.b (xdg-open "
              "could not be started: No such file or directory)");
}

} // namespace
} // namespace pap::test
