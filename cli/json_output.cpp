/*
 * Writes JSON raw to stdout: one document indented by 2, or one compact JSON Lines record.
 */
#include "cli/json_output.h"

#include "cli/locale_output.h"

namespace taiyi::cli {

void PrintJson(const Json& doc) {
  WriteRawStdout(JsonText(doc, 2) + '\n');
}

void PrintJsonLine(const Json& doc) {
  WriteRawStdout(JsonText(doc) + '\n');
}

}  // namespace taiyi::cli
