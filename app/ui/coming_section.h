#pragma once
// A section whose screen is not built yet: its title and a plain line saying so, so that the pager
// and the side rail already have all five pages.

#include <QWidget>

namespace tocko::ui {

class ComingSection : public QWidget {
    Q_OBJECT
public:
    ComingSection(const QString& key, const QString& title, QWidget* parent = nullptr);
};

}  // namespace tocko::ui
