/*
 * Feeds each case's arguments, after a fixed program name, to ParseCommandLine and compares the
 * request and picture it returns. CommandLineHelp is checked for naming every option, and
 * CommandLineUsage for fitting on one line.
 */
#include "command_line.h"

#include <gtest/gtest.h>

namespace pelorine {
namespace {

using Request = CommandLine::Request;

struct CommandLineCase {
  QStringList arguments;  // after the program's name
  Request request;
  // Stays empty unless a case names a picture, which only the kShowWindow cases here do.
  QString picture = {};
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, AnswersEachRequest) {
  const CommandLine command_line = ParseCommandLine(
      QStringList{QStringLiteral("pelorine")} + GetParam().arguments);
  EXPECT_EQ(command_line.request, GetParam().request);
  EXPECT_EQ(command_line.picture, GetParam().picture);
  // An error message is expected exactly when the request is a usage error, and none for any other
  // request.
  EXPECT_EQ(command_line.error.isEmpty(),
            GetParam().request != Request::kUsageError);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(CommandLineCase{{}, Request::kShowWindow},
                    CommandLineCase{{"--help"}, Request::kHelp},
                    CommandLineCase{{"-h"}, Request::kHelp},
                    CommandLineCase{{"--version"}, Request::kVersion},
                    CommandLineCase{{"-V"}, Request::kVersion},
                    CommandLineCase{{"--bogus"}, Request::kUsageError},
                    CommandLineCase{{"-x"}, Request::kUsageError},
                    CommandLineCase{{"a.jpg"}, Request::kShowWindow, "a.jpg"},
                    CommandLineCase{
                        {"--", "-a.jpg"}, Request::kShowWindow, "-a.jpg"},
                    CommandLineCase{{"a.jpg", "b.jpg"}, Request::kUsageError}));

TEST(CommandLineHelpTest, NamesEveryOption) {
  const QString help = CommandLineHelp();
  for (const char* option : {"--help", "--version", "-h", "-V", "PICTURE"}) {
    EXPECT_TRUE(help.contains(QString::fromUtf8(option))) << option;
  }
  EXPECT_FALSE(CommandLineUsage().contains(QLatin1Char('\n')));
}

}  // namespace
}  // namespace pelorine
