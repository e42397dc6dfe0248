#include "conversion/lasting_failure.h"

#include <cerrno>
#include <new>

#include "catalog/catalog_writer.h"
#include "runtime/exceptions.h"

namespace conversion {

namespace {

// The answers of a name that leads to no regular file.
bool NamesNoFile(int errorNumber) {
  switch (errorNumber) {
    case 0:  // a text of our own: not a regular file
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ELOOP:
    case ENAMETOOLONG:
    case ENXIO:
    case EINVAL:  // a zero byte in the name
      return true;
    default: return false;
  }
}

}  // namespace

bool CurrentFailureIsTheSystems() {
  try {
    throw;
  } catch (const rt::EFOpenError& failure) {
    return !NamesNoFile(failure.ErrorNumber);
  } catch (const rt::ESystemReadError&) {
    return true;
  } catch (const cat::EPictureReadError& failure) {
    return failure.SystemFailure;
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace conversion
