// The pinyin command: the pinyin codes of a text, as the case tree's surname order uses them.
#include <iostream>
#include <memory>
#include <string>

#include "cli/command_registry.h"
#include "cli/input_checks.h"
#include "cli/json_output.h"
#include "platform/gbk.h"
#include "store/im_code.h"
#include "store/store_messages.h"

namespace taiyi::cli {
namespace {

// The values CLI11 binds to the pinyin command's text and flags.
struct PinyinOptions {
  std::string text;
  bool full = false;
  bool markUnknown = false;
  bool keepSymbols = false;
  bool json = false;
};

CommandRegistrar reg{60, [](CLI::App& app, CliContext& ctx) {
                       // Held in a shared_ptr so the options outlive this registration lambda.
                       // Both the callback and the run closure keep a copy of the pointer.
                       auto opts = std::make_shared<PinyinOptions>();
                       auto* sub = app.add_subcommand("pinyin", "一段文字的拼音首字母（或全拼）");
                       sub->add_option("TEXT", opts->text, "文字（UTF-8）")->required();
                       sub->add_flag("--full", opts->full, "输出全拼而不是首字母");
                       sub->add_flag("--mark-unknown", opts->markUnknown, "没有读音的字输出 \"?\"");
                       sub->add_flag("--keep-symbols", opts->keepSymbols,
                                     "保留字母、数字以外的字符");
                       AddJsonFlag(sub, opts->json);
                       sub->callback([&ctx, opts] {
                         ctx.run = [opts] {
                           // Text that is not UTF-8 is refused before ImCode sees it, and the
                           // message shows a repaired form of the text.
                           if (!IsValidUtf8(opts->text))
                             return Fail(kMsgTextNotUtf8 + Shown(RepairUtf8(opts->text)));
                           // Each flag adds its own bit. With no flags set, PinyinCodes gets 0 and
                           // gives its default first-letter codes.
                           const int bits = (opts->full ? kImFullSyllable : 0) |
                                            (opts->markUnknown ? kImMarkUnknown : 0) |
                                            (opts->keepSymbols ? kImKeepSymbols : 0);
                           const std::string codes = ImCode().PinyinCodes(opts->text, bits);
                           // The JSON form echoes the input text beside its codes.
                           if (opts->json)
                             PrintJson({{"text", opts->text}, {"pinyin", codes}});
                           else
                             std::cout << codes << "\n";
                           return 0;
                         };
                       });
                     }};

}  // namespace
}  // namespace taiyi::cli
