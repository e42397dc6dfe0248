#include "window/dropped_catalog.h"

#include <QMimeData>
#include <QUrl>

#include "runtime/caseless_text.h"

namespace window {

namespace {

bool EndsWithCatalogSuffix(const std::string& path) {
  static const std::string suffix = ".vrb";
  return path.size() >= suffix.size() && rt::SameTextCaseless(path.substr(path.size() - suffix.size()), suffix);
}

}  // namespace

std::optional<std::string> DroppedCatalog(const QMimeData& data) {
  if (!data.hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data.urls();
  // One field takes one name: several files dropped at once say nothing about which one.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  // From the percent-encoded bytes: decoding to text first would put
  // U+FFFD where the name is no UTF-8.
  const std::string path =
      QByteArray::fromPercentEncoding(urls.front().path(QUrl::FullyEncoded).toLatin1()).toStdString();
  if (!EndsWithCatalogSuffix(path)) return std::nullopt;
  return path;
}

}  // namespace window
