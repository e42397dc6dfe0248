#pragma once
// A file name in a field, as the system spells it. A field shows text; a
// name whose bytes are no UTF-8 (copied from Windows, on a Latin-1 mount)
// shows U+FFFD for the odd bytes and would name another file when taken
// back from the text, so the bytes are kept while the field shows them.

#include <QString>
#include <string>

namespace zel {
class TZelButtonEdit;
}

namespace window {

class TFieldFileName {
public:
  // Shows `name`, the system's bytes, in `field`.
  void Show(zel::TZelButtonEdit& field, const std::string& name);
  // The name `field` holds: the bytes shown last while its text is still
  // theirs, else its text as the system encodes it.
  std::string NameIn(const zel::TZelButtonEdit& field) const;

private:
  std::string Bytes;
  QString Shown;
};

}  // namespace window
