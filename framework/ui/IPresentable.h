#pragma once
// IPresentable: a view that can be bound to its presenter.

namespace tq::vorn::framework::ui {

class BasePresenter;

class IPresentable {
 public:
  virtual ~IPresentable() = default;
  virtual void InjectPresenter(BasePresenter* presenter) = 0;
};

}  // namespace tq::vorn::framework::ui
