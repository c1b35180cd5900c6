#pragma once
// TockoMiniToggle: the small switch. A pill with a white knob, accent with the knob at the right
// when on, grey with the knob at the left when off, sliding in 150 ms; the focus outline rings it
// from outside. A tap asks for the other
// value (`changed`); the switch shows it once its owner sets it.

#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

#include <chrono>

namespace tocko::ui {

class Animation;

struct MiniToggleStyle {
    QRgb on;
    QRgb off;
    QRgb knob;
    int width = 36;
    int height = 20;
    int knobSize = 16;
    // Room around the pill for the focus outline, 2 px wide and 2 px away: an outline on the pill
    // would vanish on the accent of a switch that is on.
    int focusRoom = 4;
    std::chrono::milliseconds slide;
    static const MiniToggleStyle& standard();
};

class TockoMiniToggle : public QWidget {
    Q_OBJECT
public:
    TockoMiniToggle(const QString& elementKey, const QString& name, QWidget* parent = nullptr,
                    const MiniToggleStyle& style = MiniToggleStyle::standard());

    void setValue(bool value);
    bool value() const { return value_; }
    const QString& name() const { return name_; }
    // What a tap does: asks for the other value.
    void toggle() { emit changed(!value_); }

    QSize sizeHint() const override {
        return {style_.width + 2 * style_.focusRoom, style_.height + 2 * style_.focusRoom};
    }

signals:
    void changed(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const MiniToggleStyle& style_;
    QString name_;
    bool value_ = false;
    Animation* slide_;
};

// A toggle button named "Enable " + name, checked while on; its one action taps it.
class MiniToggleAccessible : public QAccessibleWidget {
public:
    explicit MiniToggleAccessible(TockoMiniToggle* toggle);
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

private:
    TockoMiniToggle* toggle() const;
};

}  // namespace tocko::ui
