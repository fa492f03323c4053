#include "chart/draw/pdf_to_unicode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace taiyi {
namespace {

// A PDF of one font dictionary whose ToUnicode map has the given bfchar or bfrange section,
// laid out as Qt writes it.
std::string PdfWithToUnicode(const std::string& section) {
  const std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n" +
                           section + "\nendcmap\nend\nend\n";
  std::string pdf = "%PDF-1.4\n";
  const std::size_t font = pdf.size();
  pdf += "1 0 obj\n<< /Type /Font /ToUnicode 2 0 R>>\nendobj\n";
  const std::size_t map = pdf.size();
  pdf += "2 0 obj\n<< /Length " + std::to_string(cmap.size()) + " >>\nstream\n" + cmap +
         "\nendstream\nendobj\n";
  const std::size_t xref = pdf.size();
  char entries[64];
  std::snprintf(entries, sizeof entries, "%010zu 00000 n \n%010zu 00000 n \n", font, map);
  pdf += std::string("xref\n0 3\n0000000000 65535 f \n") + entries;
  pdf += "trailer\n<<\n/Size 3 \n/Root 1 0 R\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

TEST(PdfToUnicode, RadicalsAreRenamedInAnUpdateAfterTheFileAsItWas) {
  struct Case {
    const char* section;
    const char* renamed;  // the section in the update; empty: the file stays as it is
  };
  const Case cases[] = {
      {"1 beginbfchar\n<0003> <2F04>\nendbfchar", "1 beginbfchar\n<0003> <4E59>\nendbfchar"},
      {"1 beginbfrange\n<0001> <0003> [<592A> <2EDB> <0041>]\nendbfrange",
       "1 beginbfrange\n<0001> <0003> [<592A> <98CE> <0041>]\nendbfrange"},
      // A range named by its first code point: each of its code points by name.
      {"2 beginbfrange\n<0000> <0000> <0000>\n<0005> <0007> <2F00>\nendbfrange",
       "2 beginbfrange\n<0000> <0000> <0000>\n<0005> <0007> [<4E00> <4E28> <4E36>]\nendbfrange"},
      // An ideograph outside the basic plane as a surrogate pair.
      {"1 beginbfchar\n<0008> <2E87>\nendbfchar", "1 beginbfchar\n<0008> <D841DE28>\nendbfchar"},
      {"1 beginbfchar\n<0009> <4E59>\nendbfchar\n1 beginbfrange\n<0001> <0002> <4E00>\nendbfrange",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    const std::string original = PdfWithToUnicode(c.section);
    std::string pdf = original;
    NameIdeographsForRadicals(pdf);
    if (*c.renamed == '\0') {
      EXPECT_EQ(pdf, original);
      continue;
    }
    ASSERT_EQ(pdf.compare(0, original.size(), original), 0);
    const std::string update = pdf.substr(original.size());
    EXPECT_NE(update.find(c.renamed), std::string::npos) << update;
    // The update's object 2 is where its cross-reference section says, and that section is
    // where the last startxref points, chained to the first one.
    const std::size_t object = pdf.find("2 0 obj", original.size());
    char entry[32];
    std::snprintf(entry, sizeof entry, "2 1\n%010zu 00000 n \n", object);
    const std::size_t xref = std::stoul(pdf.substr(pdf.rfind("startxref") + 10));
    EXPECT_EQ(pdf.compare(xref, 5 + std::strlen(entry), "xref\n" + std::string(entry)), 0)
        << update;
    EXPECT_NE(update.find("/Root 1 0 R\n /Prev " + std::to_string(original.find("xref\n0 3"))),
              std::string::npos)
        << update;
  }
}

}  // namespace
}  // namespace taiyi
