#pragma once
// TockoLogo: the keycap mark followed by the wordmark, "tocko" in bold near-black and "tap" in grey.

#include <QWidget>

namespace tocko::ui {

class TockoLogo : public QWidget {
    Q_OBJECT
public:
    explicit TockoLogo(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tocko::ui
