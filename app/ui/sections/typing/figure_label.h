#pragma once
// A figure: a number above its caption ("30" over "SECONDS"). A screen reader reads it as one
// label, caption and number together. The number is drawn in tabular figures, so a changing count
// keeps its digits in place.

#include <QFont>
#include <QWidget>

namespace tocko::ui {

// The number of a figure, in tabular figures.
class TabularNumber : public QWidget {
    Q_OBJECT
public:
    TabularNumber(const QFont& font, QWidget* parent);
    void setText(const QString& text);
    const QString& text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

class FigureLabel : public QWidget {
    Q_OBJECT
public:
    FigureLabel(const QString& caption, const QFont& numberFont, QWidget* parent = nullptr);
    void setNumber(const QString& number);
    QString number() const;

private:
    QString caption_;
    TabularNumber* number_;
};

}  // namespace tocko::ui
