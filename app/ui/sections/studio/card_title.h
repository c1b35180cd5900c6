#pragma once
// The title row of a studio card: the title above the subtitle at the left, the card's own buttons
// at the right.

#include <QWidget>

namespace tocko::ui {

class CardTitle : public QWidget {
    Q_OBJECT
public:
    CardTitle(const QString& title, const QString& subtitle, const QList<QWidget*>& trailing,
              QWidget* parent = nullptr);
};

}  // namespace tocko::ui
