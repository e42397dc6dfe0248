/*
 * Turns the backup options and the two environment values into one policy for the run. The suffix
 * is settled first and never fails; the method is looked up only when a backup is wanted, so a bad
 * name in the environment cannot stop a run that asked for none. Names are matched in KindNamed,
 * which throws the text built by BackupControlErrorText.
 */
#include "cli/backup_control.h"

#include "runtime/exceptions.h"
#include "runtime/translation.h"

namespace cli {

namespace {

struct TControlName {
  const char* Name;
  rt::TBackupKind Kind;
};

// cp's names, each method under its own and under the name Emacs gives it.
constexpr TControlName ControlNames[] = {
    {"none", rt::TBackupKind::None},         {"off", rt::TBackupKind::None},
    {"simple", rt::TBackupKind::Simple},     {"never", rt::TBackupKind::Simple},
    {"existing", rt::TBackupKind::Existing}, {"nil", rt::TBackupKind::Existing},
    {"numbered", rt::TBackupKind::Numbered}, {"t", rt::TBackupKind::Numbered},
};

// A name, or a beginning that leads to one method only.
rt::TBackupKind KindNamed(const std::string& value, bool fromEnvironment) {
  std::optional<rt::TBackupKind> found;
  bool ambiguous = false;
  for (const TControlName& name : ControlNames) {
    const std::string candidate = name.Name;
    // A full name wins at once, before any doubt about beginnings is raised.
    if (candidate == value) return name.Kind;
    if (value.empty() || candidate.compare(0, value.size(), value) != 0) continue;
    // Only beginnings that lead to different methods clash: "n" fits none, never, nil and numbered
    // and is ambiguous, while "ne" fits never alone and gives Simple.
    if (found && *found != name.Kind) ambiguous = true;
    found = name.Kind;
  }
  if (!found || ambiguous) throw rt::Exception(BackupControlErrorText(value, ambiguous, fromEnvironment));
  return *found;
}

}  // namespace

std::string BackupControlErrorText(const std::string& value, bool ambiguous, bool fromEnvironment) {
  if (fromEnvironment) {
    return rt::FormatText(ambiguous ? rt::Translated("ambiguous argument '%s' for '$VERSION_CONTROL'")
                                    : rt::Translated("invalid argument '%s' for '$VERSION_CONTROL'"),
                          {value});
  }
  return rt::FormatText(ambiguous ? rt::Translated("ambiguous argument '%s' for 'backup type'")
                                  : rt::Translated("invalid argument '%s' for 'backup type'"),
                        {value});
}

rt::TBackupPolicy BackupPolicyOf(bool wanted, const std::optional<std::string>& control,
                                 const std::optional<std::string>& suffix, const char* versionControl,
                                 const char* simpleBackupSuffix) {
  rt::TBackupPolicy policy;
  // The option hides the environment even when its value is unusable: with an empty -S and ".bak"
  // in the environment, the policy keeps its default suffix, not ".bak".
  const std::optional<std::string> chosenSuffix = suffix               ? suffix
                                                  : simpleBackupSuffix ? std::optional<std::string>(simpleBackupSuffix)
                                                                       : std::nullopt;
  if (chosenSuffix && !chosenSuffix->empty() && chosenSuffix->find('/') == std::string::npos) {
    policy.Suffix = *chosenSuffix;
  }
  if (!wanted) return policy;
  // An empty CONTROL is none given, as in cp.
  if (control && !control->empty()) {
    // A CONTROL given here also keeps the environment's value from being read, so an invalid one
    // there goes unnoticed.
    policy.Kind = KindNamed(*control, false);
  } else if (versionControl != nullptr && *versionControl != '\0') {
    policy.Kind = KindNamed(versionControl, true);
  } else {
    policy.Kind = rt::TBackupKind::Existing;
  }
  return policy;
}

}  // namespace cli
