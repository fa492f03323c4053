// The check after an upgrade (核对星盘): every stored case's chart computed again with the
// settings its fingerprint was made with, compared field by field with the fingerprint, so
// that a practitioner sees exactly what a new version computes differently in the archive.
// A case without a fingerprint (saved before they existed, or changed since by a path that
// kept none) gets one now and is not reported.
#pragma once

#include <string>
#include <vector>

#include "store/chart_fingerprint.h"

namespace taiyi {

class MRecordBase;
struct WorkProgress;

struct AuditEntry {
  int id = 0;
  std::string name;
  std::string version;  // of the program that made the fingerprint
  std::vector<FieldChange> changes;
  std::string error;  // the chart cannot be computed any more
};

struct AuditReport {
  int checked = 0;
  int fingerprinted = 0;            // cases that got their first fingerprint
  std::vector<AuditEntry> changed;  // in id order
  std::vector<AuditEntry> failed;
};

// Checks every case.  False with LastMessage set when the store cannot be read or a stop was
// asked for; the fingerprints of cases that had none are written in one transaction at the
// end (a store renumbered by another program meanwhile gets them at the next check).
bool AuditCharts(MRecordBase& store, AuditReport& report, WorkProgress* work = nullptr);

// What the window and the command line say about a report: a summary line.
std::string AuditSummary(const AuditReport& report);
// The whole report: each changed case with its moved fields ("    主算：25 → 26"), each case
// whose chart cannot be computed, then the summary.
std::string AuditReportText(const AuditReport& report);

}  // namespace taiyi
