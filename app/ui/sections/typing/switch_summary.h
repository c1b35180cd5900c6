#pragma once
// The typing test's switch summary: the pack's key label in an accent badge, beside the caption
// "SWITCH" above the pack's name.

#include <QWidget>

class QLabel;

namespace tocko::ui {

class SwitchSummary : public QWidget {
    Q_OBJECT
public:
    explicit SwitchSummary(QWidget* parent = nullptr);
    void setPack(const QString& key, const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
    QLabel* name_;
};

}  // namespace tocko::ui
