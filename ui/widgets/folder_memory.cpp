/*
 * Holds one cleaned UTF-8 chooser folder; a file stands for its absolute parent, and home stands
 * in when the kept folder is missing.
 */
#include "ui/widgets/folder_memory.h"

#include <QDir>
#include <QFileInfo>

#include "ui/widgets/qt_prompter.h"

namespace taiyi {

QString FolderMemory::StartFolder() const {
  const QString last = ToQString(folder_);
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  return QDir::homePath();
}

void FolderMemory::RememberFile(const QString& file) {
  RememberFolder(QFileInfo(file).absolutePath());
}

void FolderMemory::RememberFolder(const QString& folder) {
  // Empty input keeps the previous folder.
  if (!folder.isEmpty()) folder_ = ToStdString(QDir::cleanPath(folder));
}

}  // namespace taiyi
