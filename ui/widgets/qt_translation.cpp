/*
 * Loads Qt's own zh_CN qtbase catalogue from Qt's translations folder, and answers the file icon
 * provider's kind names from a fixed table; any other text gets an empty string, which QTranslator
 * treats as untranslated.
 */
#include "ui/widgets/qt_translation.h"

#include <QLibraryInfo>
#include <QLocale>
#include <cstring>

namespace taiyi {

bool LoadQtChinese(QTranslator& translator) {
  return translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString FileKindsChinese::translate(const char* context, const char* sourceText, const char*,
                                    int) const {
  if (context == nullptr || sourceText == nullptr ||
      std::strcmp(context, "QAbstractFileIconProvider") != 0)
    return {};
  static constexpr struct {
    const char* english;
    const char* chinese;
  } kKinds[] = {{"Folder", "文件夹"},   {"Drive", "驱动器"},      {"File", "文件"},
                {"%1 File", "%1 文件"}, {"Shortcut", "快捷方式"}, {"Alias", "替身"},
                {"Unknown", "未知"}};
  // Exact, case-sensitive match; "%1 File" keeps its placeholder for Qt to fill.
  for (const auto& kind : kKinds)
    if (std::strcmp(sourceText, kind.english) == 0) return QString::fromUtf8(kind.chinese);
  return {};
}

}  // namespace taiyi
