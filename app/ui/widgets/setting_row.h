#pragma once
// One row of a settings card: a bold title with a small grey subtitle below it, and the switch at
// the right end. The switch is named after the row's title unless the row names it otherwise.

#include <QString>
#include <QWidget>

class QFont;
class QLabel;

namespace tocko::ui {

class TockoMiniToggle;

class SettingRow : public QWidget {
    Q_OBJECT
public:
    SettingRow(const QString& elementKey, const QString& title, const QString& subtitle, const QFont& titleFont,
               QWidget* parent = nullptr, const QString& switchName = {});

    TockoMiniToggle* toggle() const { return toggle_; }
    void setSubtitle(const QString& subtitle);
    QString subtitle() const;

private:
    TockoMiniToggle* toggle_;
    QLabel* subtitle_;
};

}  // namespace tocko::ui
