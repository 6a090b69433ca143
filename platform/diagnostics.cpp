/*
 * Keeps object counts per kind, a failure plan per call and one pen entry in file-level state that
 * lasts as long as the process, so a plan stays armed until it is used up, replaced or cleared.
 */
#include "platform/diagnostics.h"

#include <array>
#include <cstddef>

namespace {

std::array<int, static_cast<std::size_t>(ObjectKind::Count)> live_objects{};

struct FaultPlan {
  int skip = 0;
  int count = 0;
};
std::array<FaultPlan, static_cast<std::size_t>(Fault::Count)> fault_plans{};

REGISTERPENAPPPROC pen_entry = nullptr;
constexpr HMODULE kPenModule = 0x7E00;

}  // namespace

void CountObjectCreated(ObjectKind kind) { ++live_objects[static_cast<std::size_t>(kind)]; }
void CountObjectReleased(ObjectKind kind) { --live_objects[static_cast<std::size_t>(kind)]; }
int LiveObjects(ObjectKind kind) { return live_objects[static_cast<std::size_t>(kind)]; }

void InjectFault(Fault fault, int skip, int count) {
  fault_plans[static_cast<std::size_t>(fault)] = {skip, count};
}

void ClearFaults() { fault_plans.fill({}); }

// With skip 2 and count 1, the first two calls return false, the third true and later ones false
// again. A negative count is not decremented, so it goes on failing.
bool ConsumeFault(Fault fault) {
  FaultPlan& plan = fault_plans[static_cast<std::size_t>(fault)];
  if (plan.count == 0) return false;
  if (plan.skip > 0) {
    --plan.skip;
    return false;
  }
  if (plan.count > 0) --plan.count;
  return true;
}

void InstallPenExtension(REGISTERPENAPPPROC entry) { pen_entry = entry; }
HMODULE PenExtensionModule() { return pen_entry ? kPenModule : 0; }
REGISTERPENAPPPROC PenExtensionEntry() { return pen_entry; }
