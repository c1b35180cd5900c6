#pragma once
// The typing test's field: the passage display, coloured by what was typed, under an invisible
// text input laid out exactly like it (same font, width, wrapping and line height), so the typed
// text lies over the passage at every width. The passage's own characters are shown, never the
// typed ones; the caret is an accent bar drawn by the display.

#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

namespace tocko::ui {

struct PassageStyle {
    QRgb right;
    QRgb wrong;
    QRgb untyped;
    QRgb caret;
    QRgb ground;  // the card's surface below the display
    int caretWidth = 2;
    static const PassageStyle& standard();
};

// Gives a document the passage's text layout; the display and the input both use it.
void applyPassageLayout(QTextDocument& document);

class PassageDisplay : public QWidget {
    Q_OBJECT
public:
    explicit PassageDisplay(QWidget* parent = nullptr, const PassageStyle& style = PassageStyle::standard());

    void show(const QString& passage, const QString& typed, bool caretShown);
    // The caret's place before character `index`, in the display's coordinates.
    QRectF caretRect(int index) const;
    int heightAt(int width) const;
    const QTextDocument& document() const { return document_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Colours the passage's characters in [from, to) by what was typed there.
    void recolour(qsizetype from, qsizetype to);

    const PassageStyle& style_;
    mutable QTextDocument document_;  // laid out again for a height asked at another width
    QString typed_;
    bool caretShown_ = false;
};

class TypingField : public QWidget {
    Q_OBJECT
public:
    explicit TypingField(QWidget* parent = nullptr);

    PassageDisplay* display() const { return display_; }
    QTextEdit* input() const { return input_; }
    // Shows the state; the input's text is set only when it differs (a restart clears it).
    void show(const QString& passage, const QString& typed, bool accepting, bool caretShown);
    // Focus to the input and the caret to the end of the typed text.
    void focusAtEnd();
    void keepSelectionAtEnd();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    // The input's text changed, already cut to the passage's length.
    void typed(const QString& text);
    void focusChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void inputChanged();

    PassageDisplay* display_;
    QTextEdit* input_;
    int maximumLength_ = 0;
};

}  // namespace tocko::ui
