#pragma once
// The vertical pager of the home frame: five stages, one viewport tall each, that snap to whole
// pages. The side rail's requests glide over 250 ms (ease-out cubic); the wheel turns one page a
// notch once the page under it cannot scroll further; a drag on the background follows the pointer
// and settles on the nearest page. Every arrival is reported to the page controller.

#include <QVector>
#include <QWidget>

namespace tocko {
class PageController;
}

namespace tocko::ui {

class Animation;
class Stage;

class Pager : public QWidget {
    Q_OBJECT
public:
    Pager(PageController& controller, const QVector<Stage*>& stages, QWidget* parent = nullptr);

    // Glides to `page`; a request for the page shown glides there too and reports nothing new.
    void goToPage(int page);
    double offset() const;
    bool moving() const;
    // The page shown, or the one a glide under way is heading for.
    int target() const { return target_; }
    const QVector<Stage*>& stages() const { return stages_; }

signals:
    // A glide to `page` starts (the side rail moves with it).
    void heading(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place(double offset);
    // A wheel turn over a page that cannot scroll further that way turns the page instead.
    bool turnByWheel(const QWheelEvent& event, const Stage& stage);
    void arrive();

    PageController& controller_;
    QVector<Stage*> stages_;
    Animation* glide_;
    int target_ = 0;
    int wheelDelta_ = 0;
    std::optional<double> dragStartY_;
    double dragStartOffset_ = 0;
};

}  // namespace tocko::ui
