/*
 * Names, recognises, reads and writes the RTF comment files of cases. MakeCommentFileName builds a
 * stem from the case's name and moment and adds a counter until the path is free. SplitCommentStem
 * takes that shape apart again, so IsCommentFileName can tell the program's files from others in
 * the folder. Reading refuses symbolic links and turns RTF into plain text; writing turns plain
 * text into RTF and replaces the file atomically.
 */
#include "store/comment_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/file_util.h"
#include "store/case_schema.h"
#include "store/rtf_reader.h"
#include "store/rtf_writer.h"

namespace taiyi {

std::string CommentFilePath(const std::string& appDir, std::string_view stem) {
  return CommentFolder(appDir) + std::string(stem) + ".rtf";
}

// 1990-05-12 23:07 gives "_199005122307". A negative year keeps its sign inside the width of four,
// so year -500 gives "_-50005122307".
std::string CommentStemBase(const TRecordData& r) {
  char moment[64];
  std::snprintf(moment, sizeof moment, "_%04d%02d%02d%02d%02d", r.year, r.month, r.day, r.hour,
                r.minute);
  // A name from a foreign database may hold a path separator; the file stays in the folder.
  std::string name = r.name;
  std::erase_if(name, [](char c) { return c == '/' || c == '\\' || c == '\0'; });
  return name + moment;
}

std::string MakeCommentFileName(const std::string& appDir, const TRecordData& r,
                                std::string& stem) {
  const std::string base = CommentStemBase(r);
  std::string path;
  // i = -1 tries the bare base first, then "_0", "_1" and so on; a directory of that name counts
  // as taken too, and the loop runs until a free path turns up.
  for (int i = -1;; ++i) {
    stem = i < 0 ? base : base + "_" + std::to_string(i);
    path = CommentFilePath(appDir, stem);
    if (!FileExists(path) && !DirExists(path)) return path;
  }
}

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// A trailing "_<n>" with fewer than twelve digits is dropped first, so the counter is not read as
// the moment: "Zhang_199005122307_0" gives name "Zhang" and moment "199005122307". The name may
// itself hold underscores, because the cut is the last one, and cut 0 rejects an empty name.
bool SplitCommentStem(std::string_view stem, std::string_view& name, std::string_view& moment) {
  const std::size_t last = stem.rfind('_');
  if (last != std::string_view::npos && AllDigits(stem.substr(last + 1)) &&
      stem.size() - last - 1 < 12)
    stem = stem.substr(0, last);
  const std::size_t cut = stem.rfind('_');
  if (cut == std::string_view::npos || cut == 0) return false;
  name = stem.substr(0, cut);
  moment = stem.substr(cut + 1);
  const std::string_view digits =
      moment.empty() || moment.front() != '-' ? moment : moment.substr(1);
  return moment.size() >= 12 && AllDigits(digits);
}

bool IsCommentFileStem(const std::string& stem) {
  std::string_view name, moment;
  return SplitCommentStem(stem, name, moment);
}

bool IsCommentFileName(const std::string& name) {
  if (name.size() <= 4) return false;
  // The extension is compared lowercased, so ".RTF" is accepted as well.
  std::string extension = name.substr(name.size() - 4);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".rtf" && IsCommentFileStem(name.substr(0, name.size() - 4));
}

bool ReadCommentFile(const std::string& path, std::string& bytes) {
  return !IsSymbolicLink(path) && ReadFile(path, bytes);
}

bool ReadCommentPlainText(const std::string& path, std::string& text) {
  std::string bytes;
  if (!ReadCommentFile(path, bytes)) return false;
  text = RtfPlainText(bytes);
  return true;
}

bool WriteCommentFromPlainText(const std::string& path, std::string_view text, FileSync sync) {
  return WriteFileAtomic(path, PlainTextToRtf(text), sync);
}

}  // namespace taiyi
