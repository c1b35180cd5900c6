#pragma once
// The action row at the foot of a studio dialog: "Cancel" as a text button over one third of the
// width, the confirm button filled in the accent (or destructive red) over two thirds.

#include <QWidget>

class QPushButton;

namespace tocko::ui {

class DialogActions : public QWidget {
    Q_OBJECT
public:
    DialogActions(const QString& confirmLabel, bool destructive = false, QWidget* parent = nullptr);
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* confirmButton() const { return confirm_; }

signals:
    void cancelled();
    void confirmed();

private:
    QPushButton* cancel_;
    QPushButton* confirm_;
};

}  // namespace tocko::ui
