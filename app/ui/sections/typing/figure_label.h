#pragma once
// A figure: a number above its caption ("30" over "SECONDS"). A screen reader reads it as one
// label, caption and number together.

#include <QFont>
#include <QWidget>

class QLabel;

namespace tocko::ui {

class FigureLabel : public QWidget {
    Q_OBJECT
public:
    FigureLabel(const QString& caption, const QFont& numberFont, QWidget* parent = nullptr);
    void setNumber(const QString& number);
    QString number() const;

private:
    QString caption_;
    QLabel* number_;
};

}  // namespace tocko::ui
