#pragma once
// The small board of the recorder: the main block's keys, the one asked for in the accent, the
// ones recorded already on the tonal ground. Its accessible description names the key asked for.

#include <QSet>
#include <QString>
#include <QWidget>

namespace tocko::ui {

class BoardPicture : public QWidget {
    Q_OBJECT
public:
    explicit BoardPicture(const QString& elementKey, QWidget* parent = nullptr);

    void show(const QString& current, const QSet<QString>& recorded, const QString& currentLabel);
    const QString& current() const { return current_; }
    QSize sizeHint() const override { return {420, 130}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString current_;
    QSet<QString> recorded_;
};

}  // namespace tocko::ui
