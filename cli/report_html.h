// The body of a chart report as HTML: the chart's texts as the analysis editor shows them
// (paragraph colours and bold) and, for a case, its comment with the formats of its runs and
// its judgements.
#pragma once

#include <string>
#include <vector>

#include "platform/rich_text_sink.h"
#include "store/case_actions.h"
#include "store/case_judgements.h"

namespace taiyi::cli {

// comment may be null (a chart that is no case); judgements are listed when there are any.
std::string ReportBodyHtml(const RichTextRecorder& texts, const CaseComment* comment,
                           const std::vector<Judgement>& judgements = {});

}  // namespace taiyi::cli
