#include "app/home/page_controller.h"

#include <algorithm>

namespace tocko {

void PageController::goToPage(int page) { emit pageRequested(std::clamp(page, 0, kPageCount - 1)); }

void PageController::arrived(int page) {
    page = std::clamp(page, 0, kPageCount - 1);
    if (page == page_) return;
    page_ = page;
    emit pageChanged(page_);
}

}  // namespace tocko
