// Where the file and folder choosers open: the folder the user last chose a file or a folder
// in (kept in dat/init.ini by the main window), else the user's home folder, never the
// folder the program happened to be started from.
#pragma once

#include <QString>
#include <string>

namespace taiyi {

class FolderMemory {
 public:
  // The last folder used while it still exists, else the home folder.
  QString StartFolder() const;
  // The chosen file's folder becomes the last one used.
  void RememberFile(const QString& file);
  void RememberFolder(const QString& folder);

  // UTF-8, empty when no chooser was used yet.
  const std::string& Folder() const { return folder_; }
  void SetFolder(std::string folder) { folder_ = std::move(folder); }

 private:
  std::string folder_;
};

}  // namespace taiyi
