#include "runtime/file_attributes.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "runtime/exceptions.h"

namespace rt {

namespace {

using TAcl = std::unique_ptr<std::remove_pointer_t<acl_t>, int (*)(void*)>;

constexpr mode_t SetIdBits = S_ISUID | S_ISGID;
constexpr char UserAttributePrefix[] = "user.";

void SetMode(int file, mode_t mode) {
  if (fchmod(file, mode) != 0) throw ESystemWriteError(errno);
}

void TakeOverOwner(int replacement, const struct stat& old) {
  if (fchown(replacement, old.st_uid, old.st_gid) == 0) return;
  // Only root may give a file away; a member of the old file's group may
  // still give it that group.
  if (fchown(replacement, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Then it keeps the saver's group, as any new file would.
  }
}

void TakeOverAcl(int replacement, int old) {
  const TAcl acl(acl_get_fd(old), acl_free);
  // A minimal ACL says no more than the bits already set.
  if (acl == nullptr || acl_equiv_mode(acl.get(), nullptr) != 1) return;
  if (acl_set_fd(replacement, acl.get()) != 0) {
    // A file system without ACLs keeps the bits.
  }
}

// The value of one attribute, or nothing when it went or grew meanwhile.
bool ReadAttribute(int file, const char* name, std::string& value) {
  const ssize_t size = fgetxattr(file, name, nullptr, 0);
  if (size < 0) return false;
  value.assign(static_cast<std::size_t>(size), '\0');
  const ssize_t got = fgetxattr(file, name, value.data(), value.size());
  if (got < 0) return false;
  value.resize(static_cast<std::size_t>(got));
  return true;
}

void TakeOverUserAttributes(int replacement, int old) {
  const ssize_t size = flistxattr(old, nullptr, 0);
  if (size <= 0) return;
  std::string names(static_cast<std::size_t>(size), '\0');
  const ssize_t got = flistxattr(old, names.data(), names.size());
  if (got <= 0) return;
  names.resize(static_cast<std::size_t>(got));
  std::string value;
  for (std::size_t start = 0; start < names.size();) {
    const std::string name = names.c_str() + start;
    start += name.size() + 1;
    if (name.rfind(UserAttributePrefix, 0) != 0 || !ReadAttribute(old, name.c_str(), value)) continue;
    if (fsetxattr(replacement, name.c_str(), value.data(), value.size(), 0) != 0) {
      // Refused (no user attributes there, no room): skipped.
    }
  }
}

// The folder's default ACL, or nothing when it has none.
TAcl DefaultAclOf(int folder) {
  // The default ACL has no call taking a handle; the handle's own name in
  // /proc reaches the same folder.
  const std::string name = "/proc/self/fd/" + std::to_string(folder);
  TAcl acl(acl_get_file(name.c_str(), ACL_TYPE_DEFAULT), acl_free);
  if (acl != nullptr && acl_entries(acl.get()) <= 0) acl.reset();
  return acl;
}

// What a file created with mode 0666 inherits: the owner's, the mask's (or
// without a mask the group's) and the others' entries lose execution.
void LimitToCreationMode(acl_t acl) {
  bool hasMask = false;
  acl_entry_t entry;
  for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
    acl_tag_t tag;
    if (acl_get_tag_type(entry, &tag) == 0 && tag == ACL_MASK) hasMask = true;
  }
  const acl_tag_t groupClass = hasMask ? ACL_MASK : ACL_GROUP_OBJ;
  for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
    acl_tag_t tag;
    acl_permset_t permissions;
    if (acl_get_tag_type(entry, &tag) != 0 || (tag != ACL_USER_OBJ && tag != groupClass && tag != ACL_OTHER)) continue;
    if (acl_get_permset(entry, &permissions) == 0) {
      acl_delete_perm(permissions, ACL_EXECUTE);
      acl_set_permset(entry, permissions);
    }
  }
}

}  // namespace

void TakeOverAttributes(int replacement, const struct stat& old, int oldHandle) {
  // Changing the owner clears the set-ID bits; the bits come after it.
  TakeOverOwner(replacement, old);
  SetMode(replacement, old.st_mode & 07777 & ~SetIdBits);
  if (oldHandle < 0) return;
  TakeOverAcl(replacement, oldHandle);
  TakeOverUserAttributes(replacement, oldHandle);
}

void GiveNewFileAttributes(int replacement, int folder, mode_t modeWithoutAcl) {
  const TAcl inherited = DefaultAclOf(folder);
  if (inherited == nullptr) return SetMode(replacement, modeWithoutAcl);
  LimitToCreationMode(inherited.get());
  if (acl_set_fd(replacement, inherited.get()) != 0) {
    // It keeps what it inherited at its creation, limited to 0600.
  }
}

}  // namespace rt
