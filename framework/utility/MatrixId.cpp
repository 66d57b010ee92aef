/*
 * Writes a grid coordinate pair as bracketed text, row before column.
 */
#include "framework/utility/MatrixId.h"

#include <fmt/format.h>

namespace tq::vorn::framework::utility {

std::string MatrixId::ToString() const { return fmt::format("[{0},{1}]", rowId_, colId_); }

}  // namespace tq::vorn::framework::utility
