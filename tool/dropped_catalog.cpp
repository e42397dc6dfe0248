#include "tool/dropped_catalog.h"

#include <QMimeData>
#include <QUrl>

namespace tool {

std::optional<QString> DroppedCatalog(const QMimeData& data) {
  if (!data.hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data.urls();
  // One field takes one name: several files dropped at once say nothing about which one.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  const QString path = urls.front().toLocalFile();
  if (!path.endsWith(QLatin1String(".vrb"), Qt::CaseInsensitive)) return std::nullopt;
  return path;
}

}  // namespace tool
