/*
 * Rethrows the exception being handled to sort it by type, and punctuates messages for display.
 */
#include "conversion/failure_text.h"

#include <exception>
#include <new>

#include "runtime/exceptions.h"

namespace conversion {

std::string CurrentFailureText() {
  try {
    throw;
  } catch (const rt::Exception& failure) {
    return failure.Message;
  } catch (const std::bad_alloc&) {
    return OutOfMemoryText;
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return UnknownFailureText;
  }
}

std::string ErrorBoxText(const std::string& message) {
  // Unsigned, so a UTF-8 byte above 0x7F also gets the stop; ")" sorts lower and gets none.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace conversion
