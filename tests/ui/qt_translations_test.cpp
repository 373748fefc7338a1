/*
 * Checks that LoadQtChineseTexts finds qtbase_zh_CN in Qt's translations folder and translates the
 * Cancel and Open texts, and that it returns null for a folder without those files.
 */
#include "qt_translations.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace pelorine {
namespace {

TEST(QtTranslationsTest, GivesQtsDialogTextsInChinese) {
  const auto texts = LoadQtChineseTexts(QtTranslationsFolder());
  ASSERT_NE(texts, nullptr) << "qtbase_zh_CN is missing from "
                            << QtTranslationsFolder().toStdString();
  EXPECT_EQ(texts->translate("QPlatformTheme", "Cancel"),
            QString::fromUtf8("取消"));
  EXPECT_EQ(texts->translate("QFileDialog", "Open"), QString::fromUtf8("打开"));
}

TEST(QtTranslationsTest, GivesNothingWhenTheFilesAreMissing) {
  const QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  // An empty temporary folder stands for any folder that lacks the translation files.
  EXPECT_EQ(LoadQtChineseTexts(empty.path()), nullptr);
}

}  // namespace
}  // namespace pelorine
