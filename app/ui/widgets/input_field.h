#pragma once
// The studio's text field: a filled rounded field without outline at rest, a 2-px accent outline
// while focused, its label inside above the text and, when asked, a "n/limit" counter beside it.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace tocko::ui {

class InputField : public QWidget {
    Q_OBJECT
public:
    InputField(const QString& key, const QString& label, int maxLength, bool counter = false,
               QWidget* parent = nullptr);
    QLineEdit* lineEdit() const { return edit_; }
    QString counterText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLineEdit* edit_;
    QLabel* counter_ = nullptr;
};

}  // namespace tocko::ui
