// The console's news at the end of a session, kept for the desktop's notifications: the
// discarded set, recovery files, old bytes kept; nothing else of the console. And the
// notification's command: GVariant strings that survive quotes, backslashes and line ends.
#include "platform/exit_news.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

TEST(ExitNews, OnlyTheLinesOfTheSessionsEndAreKeptInOrder) {
    ExitNews news;
    news.take("システム　ファイルローディング........\n");
    news.take("[ NOTICE ]  Recovery File Found .. tezo.lib.rec\n");  // at the start: not news
    EXPECT_TRUE(news.empty());
    news.take("[ NOTICE ]  Recovery File Written .. /d/tezo.lib.rec\n[ ERROR ]  Recovery File ");
    news.take("Not Written .. /d/tezo.nam.rec\n");  // a line in two writes
    news.take("[ NOTICE ]  Discarded Changes Kept .. /s/backup/discarded-20270103-040000\n");
    news.take("[ ERROR ]  Old File Kept .. /s/backup/tezo.lib");  // not ended: not yet
    EXPECT_EQ(news.body(),
              "Recovery File Written .. /d/tezo.lib.rec\n"
              "Recovery File Not Written .. /d/tezo.nam.rec\n"
              "Discarded Changes Kept .. /s/backup/discarded-20270103-040000");
}

TEST(ExitNews, TheNotificationCarriesTheTextAsGVariantStrings) {
    struct Case {
        std::string in, want;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"a \"quoted\" \\ path", "\"a \\\"quoted\\\" \\\\ path\""},
        {"two\nlines", "\"two\\nlines\""},
        {std::string("tab\there"), "\"tab\\u0009here\""},
        {"~/Документы", "\"~/Документы\""},
    };
    for (const Case& c : cases) EXPECT_EQ(gvariant_string(c.in), c.want) << c.in;
    const std::vector<std::string> cmd = notification_command("KORVANEX", "a\nb");
    ASSERT_GE(cmd.size(), 8u);
    EXPECT_EQ(cmd.front(), "gdbus");
    EXPECT_EQ(cmd.at(cmd.size() - 4), "\"a\\nb\"");
    EXPECT_EQ(cmd.at(cmd.size() - 5), "\"KORVANEX\"");
}

}  // namespace
}  // namespace korv
