/*
 * Rewrites a finished PDF so that the ToUnicode CMaps of its fonts give, in place of each code
 * point that IdeographOfRadical maps to a different one, that other code point. It follows
 * startxref to the last cross-reference table and reads the object offsets it lists. It then finds
 * every object that "/ToUnicode N G R" names, reads its unfiltered stream and rewrites the bfchar
 * and bfrange destinations. Changed CMaps are appended as an incremental update: new bodies under
 * the same object numbers, a new xref section, and a trailer whose /Prev points at the old table.
 * A file with no such table, a trailer that already has /Prev, or no CMap that needs a change is
 * left byte for byte as it was.
 */
#include "chart/draw/pdf_to_unicode.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "chart/draw/radical_ideographs.h"

namespace taiyi {
namespace {

bool IsSpace(char c) {
  // NUL counts as white space, as it does in PDF syntax.
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c) {
  return IsSpace(c) || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' || c == ')' ||
         c == '/' || c == '{' || c == '}' || c == '%';
}

void SkipSpace(std::string_view text, std::size_t& at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
}

// The whole number at `at` after white space, in the given base; `at` moves past it.
std::optional<unsigned long long> ReadNumber(std::string_view text, std::size_t& at,
                                             int base = 10) {
  // from_chars accepts no leading white space or sign, so the spaces are skipped first; a value
  // too large for the type gives an error and so nothing.
  SkipSpace(text, at);
  unsigned long long value = 0;
  const auto [end, error] =
      std::from_chars(text.data() + at, text.data() + text.size(), value, base);
  if (error != std::errc() || end == text.data() + at) return std::nullopt;
  at = static_cast<std::size_t>(end - text.data());
  return value;
}

// Whether `word` stands at `at` after white space; `at` moves past it when it does.
bool ReadWord(std::string_view text, std::size_t& at, std::string_view word) {
  SkipSpace(text, at);
  // substr stops at the end of the text, so a word that runs past the end simply fails to match;
  // only the word's own characters are compared.
  if (text.substr(at, word.size()) != word) return false;
  at += word.size();
  return true;
}

// --- The characters of one ToUnicode destination -------------------------------------------

std::optional<std::u32string> DecodeUtf16Hex(std::string_view hex) {
  // Each UTF-16 unit is four hex digits, so an empty or partial unit is refused.
  if (hex.empty() || hex.size() % 4 != 0) return std::nullopt;
  std::u32string text;
  char32_t high = 0;
  for (std::size_t i = 0; i < hex.size(); i += 4) {
    unsigned unit = 0;
    const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 4, unit, 16);
    // The end check refuses a unit such as "00G1", whose parse stops before its fourth digit.
    if (error != std::errc() || end != hex.data() + i + 4) return std::nullopt;
    if (high != 0) {
      if (unit < 0xDC00 || unit > 0xDFFF) return std::nullopt;
      // A surrogate pair joins, e.g. D83D DE00 → 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      text += 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00);
      high = 0;
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      high = unit;
    } else {
      text += static_cast<char32_t>(unit);
    }
  }
  // A high surrogate with no low one after it makes the destination unreadable.
  if (high != 0) return std::nullopt;
  return text;
}

void AppendHexUnit(std::string& hex, char32_t unit) {  // unit 0 … 0xFFFF
  constexpr char kDigits[] = "0123456789ABCDEF";
  // Always exactly four upper-case digits, e.g. 0x4E59 → "4E59".
  for (int shift = 12; shift >= 0; shift -= 4) hex += kDigits[(unit >> shift) & 0xF];
}

std::string EncodeUtf16Hex(std::u32string_view text) {
  std::string hex;
  for (const char32_t c : text) {
    // This is the inverse of DecodeUtf16Hex: 0x1F600 → "D83D" "DE00".
    if (c >= 0x10000) {
      AppendHexUnit(hex, 0xD800 + ((c - 0x10000) >> 10));
      AppendHexUnit(hex, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      AppendHexUnit(hex, c);
    }
  }
  return hex;
}

// The hex digits of a destination with every radical replaced by its ideograph; nothing when
// there is none in it.
std::optional<std::string> RenamedDestination(std::string_view hex) {
  std::optional<std::u32string> text = DecodeUtf16Hex(hex);
  if (!text) return std::nullopt;
  bool renamed = false;
  for (char32_t& c : *text) {
    const char32_t ideograph = IdeographOfRadical(c);
    renamed = renamed || ideograph != c;
    c = ideograph;
  }
  // Returning nothing lets the caller copy the original digits, keeping their case and layout.
  if (!renamed) return std::nullopt;
  return EncodeUtf16Hex(*text);
}

// A range "<lo> <hi> <start>" names lo..hi by start, start + 1, …; when one of those is a
// radical, the range as an array "[<…> <…> …]" of the names to use, else nothing.
std::optional<std::string> RenamedRange(std::string_view lo, std::string_view hi,
                                        std::string_view start) {
  std::size_t at = 0;
  const auto first = ReadNumber(lo, at, 16);
  at = 0;
  const auto last = ReadNumber(hi, at, 16);
  const auto from = DecodeUtf16Hex(start);
  // Only ranges of at most 256 codes whose start is a single code point are expanded; any other
  // range is copied unchanged.
  if (!first || !last || *last < *first || *last - *first > 0xFF || !from || from->size() != 1)
    return std::nullopt;
  bool renamed = false;
  std::string array = "[";
  // E.g. <0003> <0005> <4E00> lists 4E00, 4E01 and 4E02, each passed through IdeographOfRadical,
  // so entries that are not renamed keep the same name.
  for (unsigned long long i = 0; i <= *last - *first; ++i) {
    const char32_t c = (*from)[0] + static_cast<char32_t>(i);
    renamed = renamed || IdeographOfRadical(c) != c;
    array += (i == 0 ? "<" : " <") + EncodeUtf16Hex(std::u32string(1, IdeographOfRadical(c))) + ">";
  }
  if (!renamed) return std::nullopt;
  return array + "]";
}

// The CMap text with the radicals among its destinations renamed (bfchar and bfrange
// sections; everything else is copied as it is); nothing when it names no radical.
std::optional<std::string> RenamedCMap(std::string_view cmap) {
  enum class Section { kOther, kChars, kRanges } section = Section::kOther;
  std::string out;
  bool renamed = false;
  // Scanning token by token, each token is copied to `out` unless a replacement is written for it.
  int field = 0;         // the field of the current bfchar pair or bfrange triple
  bool inArray = false;  // inside a bfrange's array of destinations
  std::string_view lo, hi;
  std::size_t at = 0;
  while (at < cmap.size()) {
    const char c = cmap[at];
    const std::size_t start = at;
    // The '>' of a closing ">>" is copied here, one character at a time.
    if (IsSpace(c) || c == '>' || c == '{' || c == '}' || c == '/') {
      ++at;
    } else if (c == '%') {
      while (at < cmap.size() && cmap[at] != '\n' && cmap[at] != '\r') ++at;
    } else if (c == '(') {
      // A literal string is skipped whole, respecting escapes and nested parentheses, so its text
      // is never read as tokens; depth becomes 1 at the opening '('.
      for (int depth = 0; at < cmap.size(); ++at) {
        if (cmap[at] == '\\') {
          ++at;
        } else if (cmap[at] == '(') {
          ++depth;
        } else if (cmap[at] == ')' && --depth == 0) {
          ++at;
          break;
        }
      }
    } else if (c == '[') {
      ++at;
      // An array is a list of destinations only as the third field of a bfrange triple.
      inArray = section == Section::kRanges && field == 2;
    } else if (c == ']') {
      ++at;
      // Closing the destination array completes the triple, so the next hex string is a new lo.
      if (inArray) field = 0;
      inArray = false;
    } else if (c == '<' && at + 1 < cmap.size() && cmap[at + 1] == '<') {
      // A dictionary opener "<<" is not a hex string.
      at += 2;
    } else if (c == '<') {
      const std::size_t close = cmap.find('>', at);
      // An unterminated hex string leaves the whole CMap unchanged.
      if (close == std::string_view::npos) return std::nullopt;
      at = close + 1;
      const std::string_view hex = cmap.substr(start + 1, close - start - 1);
      std::optional<std::string> replacement;
      if (section == Section::kChars) {
        if (field == 1) replacement = RenamedDestination(hex);
        // bfchar entries alternate source (field 0) and destination (field 1).
        field = 1 - field;
      } else if (section == Section::kRanges && inArray) {
        replacement = RenamedDestination(hex);
      } else if (section == Section::kRanges) {
        if (field == 0) lo = hex;
        if (field == 1) hi = hex;
        if (field == 2) {
          // lo and hi have already been copied as they were; only the destination is replaced by
          // the array.
          const std::optional<std::string> array = RenamedRange(lo, hi, hex);
          if (array) {
            out += *array;
            renamed = true;
            field = 0;
            // Skips the copy at the end of the loop, so the original start code is not also
            // written.
            continue;
          }
        }
        field = (field + 1) % 3;
      }
      if (replacement) {
        out += '<' + *replacement + '>';
        renamed = true;
        // As above: the replacement stands in for the original hex string.
        continue;
      }
    } else {
      while (at < cmap.size() && !IsDelimiter(cmap[at])) ++at;
      const std::string_view word = cmap.substr(start, at - start);
      if (word == "beginbfchar") section = Section::kChars;
      if (word == "beginbfrange") section = Section::kRanges;
      if (word == "endbfchar" || word == "endbfrange") section = Section::kOther;
      // Any begin or end keyword (begincmap, endcodespacerange, …) restarts the pairing at field
      // 0.
      if (word.substr(0, 5) == "begin" || word.substr(0, 3) == "end") field = 0;
    }
    // Every token not replaced is copied exactly as it was.
    out.append(cmap.substr(start, at - start));
  }
  if (!renamed) return std::nullopt;
  return out;
}

// --- The file's objects -------------------------------------------------------------------

struct ObjectPlace {
  // The byte offset at which "N G obj" begins.
  std::size_t offset;
  unsigned long long generation;
};

// The objects of the cross-reference table at `at` (a table, not a stream) by number; the
// table's end in `end`.
std::optional<std::map<unsigned long long, ObjectPlace>> ReadXref(std::string_view pdf,
                                                                  std::size_t at,
                                                                  std::size_t& end) {
  // Only a classic table is read; a cross-reference stream has no "xref" keyword, so such files
  // are left alone.
  if (!ReadWord(pdf, at, "xref")) return std::nullopt;
  std::map<unsigned long long, ObjectPlace> objects;
  for (;;) {
    std::size_t next = at;
    // The look-ahead uses `next`, so `end` is set to the place just before the trailer keyword,
    // where the caller reads it again.
    if (ReadWord(pdf, next, "trailer")) {
      end = at;
      return objects;
    }
    const auto first = ReadNumber(pdf, at);
    const auto count = ReadNumber(pdf, at);
    // Each table entry takes 20 bytes, so a count above the file size over 20 cannot fit and is
    // refused before the loop.
    if (!first || !count || *count > pdf.size() / 20) return std::nullopt;
    for (unsigned long long i = 0; i < *count; ++i) {
      const auto offset = ReadNumber(pdf, at);
      const auto generation = ReadNumber(pdf, at);
      SkipSpace(pdf, at);
      if (!offset || !generation || at >= pdf.size()) return std::nullopt;
      // Only in-use ('n') entries whose offsets lie inside the file are kept; a later subsection
      // overwrites an earlier one that has the same number.
      if (pdf[at++] == 'n' && *offset < pdf.size())
        objects[*first + i] = {static_cast<std::size_t>(*offset), *generation};
    }
  }
}

// Where the body of object `number` starts (after "N G obj").
std::optional<std::size_t> ObjectBody(std::string_view pdf,
                                      const std::map<unsigned long long, ObjectPlace>& objects,
                                      unsigned long long number) {
  const auto found = objects.find(number);
  if (found == objects.end()) return std::nullopt;
  std::size_t at = found->second.offset;
  // The header at the offset must match both number and generation, or the entry is treated as
  // missing.
  if (ReadNumber(pdf, at) != number || ReadNumber(pdf, at) != found->second.generation ||
      !ReadWord(pdf, at, "obj"))
    return std::nullopt;
  return at;
}

// The data of an unfiltered stream object.
std::optional<std::string_view> StreamData(std::string_view pdf,
                                           const std::map<unsigned long long, ObjectPlace>& objects,
                                           unsigned long long number) {
  std::optional<std::size_t> at = ObjectBody(pdf, objects, number);
  if (!at || !ReadWord(pdf, *at, "<<")) return std::nullopt;
  const std::size_t close = pdf.find(">>", *at);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view dictionary = pdf.substr(*at, close - *at);
  // The dictionary is taken to end at the first ">>", so a nested dictionary would cut it short;
  // such streams and filtered ones are skipped, since only plain CMap text can be rewritten.
  if (dictionary.find("<<") != std::string_view::npos ||
      dictionary.find("/Filter") != std::string_view::npos)
    return std::nullopt;
  std::size_t field = dictionary.find("/Length");
  if (field == std::string_view::npos) return std::nullopt;
  field += 7;
  auto length = ReadNumber(dictionary, field);
  std::size_t reference = field;
  // An indirect length, e.g. "/Length 12 0 R", is the number at the start of object 12's body.
  if (length && ReadNumber(dictionary, reference) && ReadWord(dictionary, reference, "R")) {
    std::optional<std::size_t> lengthAt = ObjectBody(pdf, objects, *length);
    length = lengthAt ? ReadNumber(pdf, *lengthAt) : std::nullopt;
  }
  std::size_t data = close + 2;
  if (!length || !ReadWord(pdf, data, "stream")) return std::nullopt;
  // The stream keyword must be followed by CRLF or LF; a lone CR is refused.
  if (pdf.substr(data, 2) == "\r\n") {
    data += 2;
  } else if (data < pdf.size() && pdf[data] == '\n') {
    data += 1;
  } else {
    return std::nullopt;
  }
  // A length that runs past the end of the file is refused.
  if (*length > pdf.size() - data) return std::nullopt;
  return pdf.substr(data, *length);
}

// The object numbers that "/ToUnicode N G R" names, each once.
std::vector<unsigned long long> ToUnicodeObjects(std::string_view pdf) {
  std::vector<unsigned long long> numbers;
  for (std::size_t at = pdf.find("/ToUnicode"); at != std::string_view::npos;
       at = pdf.find("/ToUnicode", at)) {
    // Steps over the ten characters of "/ToUnicode".
    at += 10;
    std::size_t next = at;
    const auto number = ReadNumber(pdf, next);
    // Only indirect references are taken, and a CMap shared by several fonts is rewritten once.
    if (number && ReadNumber(pdf, next) && ReadWord(pdf, next, "R") &&
        std::find(numbers.begin(), numbers.end(), *number) == numbers.end())
      numbers.push_back(*number);
  }
  return numbers;
}

}  // namespace

void NameIdeographsForRadicals(std::string& pdf) {
  const std::string_view file = pdf;
  // The last startxref names the newest cross-reference section.
  const std::size_t startxref = file.rfind("startxref");
  if (startxref == std::string_view::npos) return;
  std::size_t at = startxref + 9;
  const auto previous = ReadNumber(file, at);
  if (!previous || *previous >= file.size()) return;
  std::size_t trailer = 0;
  const auto objects = ReadXref(file, *previous, trailer);
  if (!objects || !ReadWord(file, trailer, "trailer") || !ReadWord(file, trailer, "<<")) return;
  const std::size_t trailerEnd = file.find(">>", trailer);
  if (trailerEnd == std::string_view::npos) return;
  const std::string_view trailerBody = file.substr(trailer, trailerEnd - trailer);
  // The new trailer copies this body word for word and adds its own /Prev, so a trailer that
  // already has /Prev or holds a nested dictionary is left alone.
  if (trailerBody.find("<<") != std::string_view::npos ||
      trailerBody.find("/Prev") != std::string_view::npos)
    return;

  // The new objects, written after the file as it is, then their cross-reference section.
  std::string update = file.empty() || file.back() == '\n' ? "" : "\n";
  std::vector<std::pair<unsigned long long, std::size_t>> written;  // number, offset
  for (unsigned long long number : ToUnicodeObjects(file)) {
    const std::optional<std::string_view> cmap = StreamData(file, *objects, number);
    const std::optional<std::string> renamed = cmap ? RenamedCMap(*cmap) : std::nullopt;
    if (!renamed) continue;
    // The offset in the final file is the old size plus the part of the update written so far.
    written.emplace_back(number, file.size() + update.size());
    // Reusing the number and generation makes the new body supersede the old one once the new
    // table is read.
    update += std::to_string(number) + ' ' + std::to_string(objects->at(number).generation) +
              " obj\n<< /Length " + std::to_string(renamed->size()) + " >>\nstream\n" + *renamed +
              "\nendstream\nendobj\n";
  }
  if (written.empty()) return;
  const std::size_t xref = file.size() + update.size();
  update += "xref\n";
  char entry[32];
  for (const auto& [number, offset] : written) {
    // Each entry is exactly 20 bytes: a ten-digit offset, a space, a five-digit generation, " n "
    // and a newline.
    std::snprintf(entry, sizeof entry, "%010zu %05llu n \n", offset,
                  objects->at(number).generation);
    // Each rewritten object gets its own one-entry subsection "N 1".
    update += std::to_string(number) + " 1\n" + entry;
  }
  update += "trailer\n<<";
  update += trailerBody;
  // /Prev chains the new section to the old table, and startxref points readers to the new one.
  update += " /Prev " + std::to_string(*previous) + " >>\nstartxref\n" + std::to_string(xref) +
            "\n%%EOF\n";
  // The original bytes are kept unchanged; the update is only appended after them.
  pdf += update;
}

}  // namespace taiyi
