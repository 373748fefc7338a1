#include "errors/file_failure.h"

#include <system_error>

namespace pelorine {

std::string FileFailure::reason() const {
  // Looks up the wording of the errno value in std::generic_category.
  return std::generic_category().message(error);
}

}  // namespace pelorine
