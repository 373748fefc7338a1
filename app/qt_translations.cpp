/*
 * Loads Qt's Simplified Chinese translation from Qt's translations folder, giving nothing when it
 * cannot be loaded.
 */
#include "qt_translations.h"

#include <QLibraryInfo>

namespace pelorine {

std::unique_ptr<QTranslator> LoadQtChineseTexts(const QString& folder) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) return nullptr;
  return translator;
}

QString QtTranslationsFolder() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

}  // namespace pelorine
