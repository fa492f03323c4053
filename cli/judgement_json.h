// The JSON of a judgement on a case, as `case judge ID list`, `case due` and `case dump` write
// it and `case load` reads it back.
#pragma once

#include <string>

#include "cli/json_output.h"
#include "store/case_judgements.h"

namespace taiyi::cli {

// id, case, text, from, to (null when open), basis (the keys), basisText (their captions),
// state (its name), settledOn, note, created, changed.
Json JudgementJson(const Judgement& judgement);
// The same with caseCaption, due (the due date) and days (from today to it).
Json DueJudgementJson(const DueJudgement& due, const std::string& today);

// A judgement of a dumped case as JudgementJson writes it (id and case are not read: the
// loaded judgement gets its own).  False with the message when a field is missing, of the
// wrong type or refused as the store refuses it.
bool JudgementFromJson(const nlohmann::json& doc, Judgement& judgement, std::string& error);

}  // namespace taiyi::cli
