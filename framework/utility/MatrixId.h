#pragma once
// MatrixId: an immutable (row, column) pair of grid coordinates. Every operator returns a new pair;
// arithmetic is 32-bit signed and wraps on overflow.

#include <cstdint>
#include <string>

namespace tq::vorn::framework::utility {

class MatrixId {
 public:
  MatrixId(int rowId, int colId) : rowId_(rowId), colId_(colId) {}

  int RowId() const { return rowId_; }
  int ColId() const { return colId_; }

  friend MatrixId operator+(const MatrixId& a, const MatrixId& b) {
    return {Wrap(std::uint32_t(a.rowId_) + std::uint32_t(b.rowId_)),
            Wrap(std::uint32_t(a.colId_) + std::uint32_t(b.colId_))};
  }
  friend MatrixId operator*(const MatrixId& a, int multiplier) {
    return {Wrap(std::uint32_t(a.rowId_) * std::uint32_t(multiplier)),
            Wrap(std::uint32_t(a.colId_) * std::uint32_t(multiplier))};
  }
  friend bool operator==(const MatrixId& a, const MatrixId& b) { return a.rowId_ == b.rowId_ && a.colId_ == b.colId_; }
  // True when the row or the column differs.
  friend bool operator!=(const MatrixId& a, const MatrixId& b) { return !(a == b); }

  // "[row,col]": row 2, column 3 gives "[2,3]".
  std::string ToString() const;

 private:
  static int Wrap(std::uint32_t value) { return static_cast<int>(static_cast<std::int32_t>(value)); }

  int rowId_;
  int colId_;
};

}  // namespace tq::vorn::framework::utility
