/*
 * Keeps one process-wide hook that each Pass call asks whether a named step may go on, and a
 * durable flag that starts true; an empty hook lets every step pass.
 */
#include "platform/fault_point.h"

#include <utility>

namespace taiyi::fault {
namespace {

Hook& Installed() {
  static Hook hook;
  return hook;
}

bool& DurableFlag() {
  static bool durable = true;
  return durable;
}

}  // namespace

void SetDurable(bool durable) {
  DurableFlag() = durable;
}

bool Durable() {
  return DurableFlag();
}

void SetHook(Hook hook) {
  Installed() = std::move(hook);
}

bool Pass(std::string_view step) {
  const Hook& hook = Installed();
  return !hook || hook(step);
}

}  // namespace taiyi::fault
