#pragma once
// A white card: rounded 20, a 1-px line outline and one soft shadow, padding 24 (16 compact). Its
// contentsRect() is the area inside the padding.

#include <QPixmap>
#include <QWidget>

namespace tocko::ui {

class Card : public QWidget {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr);
    void setCompact(bool compact);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Places the card's children in contentsRect(); cards with a layout need nothing here.
    virtual void layoutContent() {}

private:
    QPixmap ground_;  // the nine slices of the ground, see paintEvent
};

}  // namespace tocko::ui
