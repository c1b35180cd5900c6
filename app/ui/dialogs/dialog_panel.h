#pragma once
// The frame of every studio dialog: a 30 % scrim over the whole window with a white panel in the
// middle. Modal in the window: while it is open nothing below it takes a click or the keyboard.
// Escape and a click on the scrim dismiss it; the dialog's own controls confirm it. The scrim fades
// and the panel fades and grows in (and out again on closing, 250 ms each); the answer comes once the
// dialog has gone. On closing, the keyboard focus goes back to the control that had it when the
// dialog opened.

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tocko::ui {

class PopMotion;

class DialogPanel : public QWidget {
    Q_OBJECT
public:
    DialogPanel(QWidget* window, const QString& key, int panelWidth = 420);

    // The panel's content, top to bottom.
    QVBoxLayout* body() const { return body_; }
    QWidget* panel() const { return panel_; }
    // The texts of a dialog's head: a DM Mono caption, the title, a grey message.
    QLabel* addCaption(const QString& text);
    QLabel* addTitle(const QString& text);
    QLabel* addMessage(const QString& text);
    // Shows the dialog, focuses `first` and waits until it has closed: true when confirmed, false
    // when dismissed.
    QCoro::Task<bool> run(QWidget* first);
    // Open from run() until confirmed or dismissed; shown until its closing has ended.
    bool isOpen() const { return open_; }
    const PopMotion& motion() const { return *motion_; }

public slots:
    void confirm();
    void dismiss();

signals:
    // Once the dialog is gone from the screen.
    void closed(bool confirmed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void place();
    void close(bool confirmed);
    void gone();

    QWidget* panel_;
    QVBoxLayout* body_;
    int panelWidth_;
    PopMotion* motion_;
    QPointer<QWidget> opener_;
    bool open_ = false;
    bool confirmed_ = false;
};

}  // namespace tocko::ui
