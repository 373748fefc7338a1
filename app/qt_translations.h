#pragma once

#include <QString>
#include <QTranslator>
#include <memory>

namespace pelorine {

// Qt's own Simplified Chinese texts (qtbase_zh_CN), so its dialogs and
// message boxes speak the window's language whatever the desktop's locale.
// Nothing when `folder` does not hold them: the program then runs with
// Qt's English texts.
std::unique_ptr<QTranslator> LoadQtChineseTexts(const QString& folder);

// Where Qt keeps its translations.
QString QtTranslationsFolder();

}  // namespace pelorine
