#pragma once
// The backup that -b, --backup[=CONTROL] and -S/--suffix ask for, read as
// GNU cp reads them: CONTROL, else $VERSION_CONTROL, else "existing";
// SUFFIX, else $SIMPLE_BACKUP_SUFFIX, else "~".

#include <optional>
#include <string>

#include "runtime/backup_copy.h"

namespace cli {

// "invalid argument 'X' for 'backup type'", or "ambiguous argument ..." for
// a beginning of more than one name; "'$VERSION_CONTROL'" in place of
// "'backup type'" when the environment gave it.
std::string BackupControlErrorText(const std::string& value, bool ambiguous, bool fromEnvironment);

// `wanted`: -b, --backup or -S was given. `control`: --backup's value;
// `suffix`: -S's. The environment's values come as given (null when not
// set). Fails with rt::Exception(BackupControlErrorText(...)) for a
// CONTROL that names no method; a suffix holding a slash, or an empty one,
// becomes "~" as in cp.
rt::TBackupPolicy BackupPolicyOf(bool wanted, const std::optional<std::string>& control,
                                 const std::optional<std::string>& suffix, const char* versionControl,
                                 const char* simpleBackupSuffix);

}  // namespace cli
