/*
 * Decides where the user's folder and the shipped data live, and answers path lookups that prefer
 * shipped files, except for the places file, where the user's copy wins. FromEnvironment gathers
 * the inputs, and PrepareAppFolder turns them into an AppFolder through ResolveAppFolderRoot and
 * creates its folders. After that, the AppFolder methods only build paths and check whether files
 * exist.
 */
#include "platform/app_folder.h"

#include <algorithm>
#include <filesystem>

#include "platform/file_util.h"
#include "platform/native_file.h"
#include "platform/system.h"

namespace taiyi {
namespace {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // The error_code overload returns false instead of throwing when a path cannot be checked, so
  // such a pair counts as two different files.
  return std::filesystem::equivalent(native::ToPath(a), native::ToPath(b), ec);
}

bool SameBytes(const std::string& a, const std::string& b) {
  std::string bytesA, bytesB;
  return ReadFile(a, bytesA) && ReadFile(b, bytesB) && bytesA == bytesB;
}

}  // namespace

std::string AppFolder::ShippedFile(std::string_view relative) const {
  if (!shipped.empty()) {
    std::string path = shipped + std::string(relative);
    if (FileExists(path)) return path;
  }
  // Falls back to the user's folder even when that file is missing too, so the result is a path
  // that may not exist.
  return Path(relative);
}

std::string AppFolder::PlacesFile() const {
  const std::string mine = Dat() + kPlacesFileName;
  return FileExists(mine) ? mine : ShippedFile(std::string("dat/") + kPlacesFileName);
}

std::vector<std::string> AppFolder::SkinFileNames() const {
  std::vector<std::string> names;
  if (!shipped.empty()) names = ListFiles(shipped + "skins/", "*.skn");
  for (std::string& own : ListFiles(SkinDir(), "*.skn"))
    if (std::find(names.begin(), names.end(), own) == names.end()) names.push_back(std::move(own));
  return names;
}

AppFolderInputs AppFolderInputs::FromEnvironment(std::string dataDirOption) {
  const std::string exe = ExecutableFolder();
  if (dataDirOption.empty()) dataDirOption = EnvironmentVariable("TAIYI_DATA_DIR");
  return {std::move(dataDirOption),
          exe,
          EnvironmentVariable("XDG_DATA_HOME"),
          EnvironmentVariable("HOME"),
          ShippedDataDir(exe),
          RoamingAppDataFolder()};
}

std::string ResolveAppFolderRoot(const AppFolderInputs& in) {
  if (!in.dataDirOption.empty()) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(native::ToPath(in.dataDirOption), ec);
    // A relative --data-dir is made absolute and normalised; if that fails, the text is used as
    // given.
    return WithSlash(ec ? in.dataDirOption : native::FromPath(absolute.lexically_normal()));
  }
  if (!in.executableDir.empty() && DirExists(WithSlash(in.executableDir) + "dat"))
    return WithSlash(in.executableDir);
  if (!in.roamingAppData.empty()) return WithSlash(in.roamingAppData) + "taiyi/";
  if (!in.xdgDataHome.empty() && IsAbsolutePath(in.xdgDataHome))
    return WithSlash(in.xdgDataHome) + "taiyi/";
  // With no other source and no HOME, the root becomes "/tmp/.local/share/taiyi/".
  const std::string home = in.home.empty() ? std::string("/tmp") : in.home;
  return WithSlash(home) + ".local/share/taiyi/";
}

std::string ShippedDataDir(const std::string& executableDir) {
  if (executableDir.empty()) return {};
  const std::string exe = WithSlash(executableDir);
  std::error_code ec;
  const std::string installed = native::FromPath(
      std::filesystem::weakly_canonical(native::ToPath(exe + TAIYI_SHARE_FROM_BIN), ec)
          .lexically_normal());
  if (!ec && DirExists(WithSlash(installed) + "dat")) return WithSlash(installed);
  if (DirExists(exe + "share/taiyi/dat")) return exe + "share/taiyi/";
  if (DirExists(exe + "dat")) return exe;
  return {};
}

bool PrepareAppFolder(const AppFolderInputs& inputs, AppFolder& folder, std::string& error) {
  folder.root = ResolveAppFolderRoot(inputs);
  folder.shipped = inputs.shippedDir.empty() ? std::string() : WithSlash(inputs.shippedDir);
  if (!CreateDirs(folder.Dat()) || !CreateDirs(folder.CommentDir())) {
    error = "无法创建程序数据文件夹：" + folder.root;
    return false;
  }
  if (!folder.shipped.empty()) {
    const std::string mine = folder.Dat() + kPlacesFileName;
    const std::string theirs = folder.shipped + "dat/" + kPlacesFileName;
    // SameFile covers the case where the root is also the shipped folder (ShippedDataDir returning
    // the executable's folder); deleting there would remove the shipped file itself. Only a
    // byte-identical copy is removed, so an edited places file stays.
    if (FileExists(mine) && FileExists(theirs) && !SameFile(mine, theirs) &&
        SameBytes(mine, theirs))
      DeleteFile(mine);
  }
  return true;
}

}  // namespace taiyi
