/*
 * Derives a target path from a source path: same folder, same name, with the extension replaced by
 * a fixed suffix.
 */
#include "tool/target_suggestion.h"

#include <QFile>

#include "runtime/filenames.h"

namespace tool {

namespace {
constexpr const char* StoredSuffix = "-stored.vrb";
}

QString SuggestedTarget(const QString& source) {
  const std::string path = QFile::encodeName(source).toStdString();
  const std::string name = rt::ExtractFileName(path);
  // For "all.vrb" the extension takes 4 of the 7 characters, which leaves "all".
  const std::string stem = name.substr(0, name.size() - rt::ExtractFileExt(name).size());
  return QFile::decodeName((rt::ExtractFilePath(path) + stem + StoredSuffix).c_str());
}

}  // namespace tool
