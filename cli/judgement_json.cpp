/*
 * Converts judgements to and from JSON. JudgementJson writes every field under a fixed key and
 * writes empty optional texts as null. DueJudgementJson adds the case caption, the due date and
 * the day count to that document. JudgementFromJson reads the same shape back, with a missing or
 * null optional field read as empty. It then returns JudgementProblem's verdict.
 */
#include "cli/judgement_json.h"

#include "store/judgement_text.h"

namespace taiyi::cli {
namespace {

Json TextOrNull(const std::string& text) {
  // An empty text becomes null, which ReadText reads back as empty, so from and to survive a round
  // trip.
  return text.empty() ? Json(nullptr) : Json(text);
}

// An optional text field: absent or null reads as empty.
bool ReadText(const nlohmann::json& doc, const char* key, bool required, std::string& out,
              std::string& error) {
  const auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) {
    if (!required) return true;
    error = std::string("判断缺少字段 ") + key;
    return false;
  }
  if (!it->is_string()) {
    error = std::string("判断的字段 ") + key + " 应为文字";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

Json JudgementJson(const Judgement& j) {
  Json basis = JsonArray(j.basis.size());
  for (const std::string& key : j.basis) basis.push_back(key);
  return JsonObject(12)
      .Add("id", j.rowId)
      .Add("case", j.caseId)
      .Add("text", j.text)
      .Add("from", TextOrNull(j.periodFrom))
      .Add("to", TextOrNull(j.periodTo))
      .Add("basis", std::move(basis))
      .Add("basisText", JudgementBasisText(j))
      .Add("state", std::string(JudgementStateName(j.state)))
      .Add("settledOn", TextOrNull(j.settledOn))
      .Add("note", TextOrNull(j.note))
      .Add("created", j.created)
      .Add("changed", j.changed);
}

Json DueJudgementJson(const DueJudgement& due, const std::string& today) {
  Json doc = JudgementJson(due.judgement);
  doc["caseCaption"] = due.caseCaption;
  doc["due"] = DueDate(due.judgement);
  // today is passed in, so every line of one listing counts days from the same date.
  doc["days"] = DaysBetween(today, DueDate(due.judgement));
  return doc;
}

bool JudgementFromJson(const nlohmann::json& doc, Judgement& j, std::string& error) {
  // The judgement is reset first, so no field of an earlier value survives a failed or partial
  // read.
  j = Judgement{};
  if (!doc.is_object()) {
    error = "判断应为 JSON 对象";
    return false;
  }
  // A missing or null state defaults to 待验.
  std::string state = "待验";
  // The chain stops at the first bad field and leaves that field's message in error.
  if (!ReadText(doc, "text", true, j.text, error) ||
      !ReadText(doc, "from", false, j.periodFrom, error) ||
      !ReadText(doc, "to", false, j.periodTo, error) ||
      !ReadText(doc, "state", false, state, error) ||
      !ReadText(doc, "settledOn", false, j.settledOn, error) ||
      !ReadText(doc, "note", false, j.note, error) ||
      !ReadText(doc, "created", false, j.created, error) ||
      !ReadText(doc, "changed", false, j.changed, error))
    return false;
  j.state = JudgementStateOf(state);
  // JudgementStateOf gives a negative number for a name it does not know.
  if (j.state < 0) {
    error = "未知的判断状态 “" + state + "”（可用：待验 应验 部分应验 未应验）";
    return false;
  }
  // basis may be absent or null; otherwise every element must be a string, and one wrong element
  // refuses the whole document.
  const auto basis = doc.find("basis");
  if (basis != doc.end() && !basis->is_null()) {
    if (!basis->is_array()) {
      error = "判断的字段 basis 应为文字的数组";
      return false;
    }
    for (const auto& key : *basis) {
      if (!key.is_string()) {
        error = "判断的字段 basis 应为文字的数组";
        return false;
      }
      j.basis.push_back(key.get<std::string>());
    }
  }
  // Once every field has been read, JudgementProblem gives the final verdict, and an empty message
  // means the judgement is accepted.
  error = JudgementProblem(j);
  return error.empty();
}

}  // namespace taiyi::cli
