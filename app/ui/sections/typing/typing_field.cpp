#include "app/ui/sections/typing/typing_field.h"

#include "app/ui/style/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCharFormat>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace tocko::ui {
namespace {

enum class Mark { Right, Wrong, Untyped };

Mark markAt(const QString& passage, const QString& typed, int i) {
    if (i >= typed.size()) return Mark::Untyped;
    return typed[i] == passage[i] ? Mark::Right : Mark::Wrong;
}

}  // namespace

const PassageStyle& PassageStyle::standard() {
    static const PassageStyle style{theme::kInk, theme::kDestructive, theme::kInkFaint, theme::kAccent, theme::kSurface};
    return style;
}

void applyPassageLayout(QTextDocument& document) {
    document.setDefaultFont(theme::passageFont());
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setLineHeight(theme::kPassageLineHeightPercent, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(block);
}

PassageDisplay::PassageDisplay(QWidget* parent, const PassageStyle& style) : QWidget(parent), style_(style) {
    setObjectName(QStringLiteral("typing-passage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    applyPassageLayout(document_);
}

void PassageDisplay::show(const QString& passage, const QString& typed, bool caretShown) {
    const bool fresh = passage != document_.toPlainText();
    if (fresh) {
        document_.setPlainText(passage);
        applyPassageLayout(document_);
        document_.setTextWidth(width());
        setAccessibleName(passage);
    }
    if (fresh || caretShown != caretShown_) {
        typed_ = typed;
        recolour(0, passage.size());
        caretShown_ = caretShown;
        update();
        return;
    }
    if (typed == typed_) return;
    // Only the characters between the old and the new end change, and the caret with them.
    qsizetype first = 0;
    while (first < typed.size() && first < typed_.size() && typed[first] == typed_[first]) ++first;
    const qsizetype last = std::max(typed.size(), typed_.size());
    typed_ = typed;
    recolour(first, last);
    const qsizetype end = std::min<qsizetype>(last, passage.size());
    const QRectF from = caretRect(int(std::min(first, end)));
    const QRectF to = caretRect(int(end));
    const qreal lineGap = from.height() * (theme::kPassageLineHeightPercent / 100.0 - 1.0);
    if (from.top() == to.top()) {
        update(QRectF(from.left() - 2, from.top(), to.right() - from.left() + 4, from.height() + lineGap).toAlignedRect());
    } else {
        update(QRectF(0, from.top(), width(), to.bottom() - from.top() + lineGap).toAlignedRect());
    }
}

int PassageDisplay::heightAt(int width) const {
    document_.setTextWidth(width);
    return int(std::ceil(document_.size().height()));
}

QRectF PassageDisplay::caretRect(int index) const {
    const QTextBlock block = document_.findBlock(index);
    const QTextLayout* layout = block.layout();
    if (!block.isValid() || !layout || layout->lineCount() == 0) return {};
    const int inBlock = index - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid()) return {};
    const QPointF origin = document_.documentLayout()->blockBoundingRect(block).topLeft() + line.position();
    return QRectF(origin.x() + line.cursorToX(inBlock) - style_.caretWidth / 2.0, origin.y(), style_.caretWidth,
                  line.ascent() + line.descent());
}

void PassageDisplay::resizeEvent(QResizeEvent*) { document_.setTextWidth(width()); }

void PassageDisplay::recolour(qsizetype from, qsizetype to) {
    const QString passage = document_.toPlainText();
    const int typedEnd = int(std::min(typed_.size(), passage.size()));
    to = std::min(to, passage.size());
    QTextCursor cursor(&document_);
    cursor.beginEditBlock();
    // Colour runs: right, wrong, then the untyped rest. Only colours change, never the layout's
    // font, so the text wraps as before.
    for (qsizetype start = from; start < to;) {
        const Mark mark = markAt(passage, typed_, int(start));
        qsizetype end = start + 1;
        while (end < to && (end >= typedEnd ? mark == Mark::Untyped : markAt(passage, typed_, int(end)) == mark))
            ++end;
        cursor.setPosition(int(start));
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(QColor::fromRgba(mark == Mark::Right   ? style_.right
                                              : mark == Mark::Wrong ? style_.wrong
                                                                    : style_.untyped));
        cursor.mergeCharFormat(format);
        start = end;
    }
    cursor.endEditBlock();
}

void PassageDisplay::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The display lies on a card and fills its own ground, so nothing below it repaints.
    painter.fillRect(event->rect(), QColor::fromRgba(style_.ground));
    document_.drawContents(&painter, event->rect());
    if (caretShown_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(style_.caret));
        const QRectF caret = caretRect(int(std::min(typed_.size(), qsizetype(document_.characterCount() - 1))));
        painter.drawRoundedRect(caret, caret.width() / 2, caret.width() / 2);
    }
}

TypingField::TypingField(QWidget* parent)
    : QWidget(parent), display_(new PassageDisplay(this)), input_(new QTextEdit(this)) {
    setObjectName(QStringLiteral("typing-field"));
    setCursor(Qt::IBeamCursor);
    input_->setObjectName(QStringLiteral("typing-input"));
    input_->setAccessibleName(QStringLiteral("Type the passage"));
    input_->setAcceptRichText(false);
    input_->setFrameShape(QFrame::NoFrame);
    input_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    input_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    input_->setLineWrapMode(QTextEdit::WidgetWidth);
    input_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    input_->setTabChangesFocus(true);
    input_->setCursorWidth(0);
    input_->viewport()->setCursor(Qt::IBeamCursor);
    input_->setFont(theme::passageFont());
    applyPassageLayout(*input_->document());
    // Text, caret and selection all invisible: the display shows what matters.
    QPalette palette = input_->palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(role, Qt::transparent);
    input_->setPalette(palette);
    input_->viewport()->setAutoFillBackground(false);
    // It would repaint nothing visible, yet make the card and the display below it repaint too.
    input_->viewport()->setUpdatesEnabled(false);
    input_->installEventFilter(this);
    input_->viewport()->installEventFilter(this);
    connect(input_, &QTextEdit::textChanged, this, &TypingField::inputChanged);
}

void TypingField::show(const QString& passage, const QString& typed, bool accepting, bool caretShown) {
    maximumLength_ = int(passage.size());
    if (typed != input_->toPlainText()) {
        const QSignalBlocker quiet(input_);
        input_->clear();
        applyPassageLayout(*input_->document());
        input_->insertPlainText(typed);
    }
    input_->setReadOnly(!accepting);
    const bool reflow = passage != display_->document().toPlainText();
    display_->show(passage, typed, caretShown);
    if (reflow) updateGeometry();
}

void TypingField::inputChanged() {
    QString text = input_->toPlainText();
    if (text.size() > maximumLength_) {
        // The input takes no character beyond the passage's length.
        const QSignalBlocker quiet(input_);
        QTextCursor cursor(input_->document());
        cursor.setPosition(maximumLength_);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        text.truncate(maximumLength_);
    }
    keepSelectionAtEnd();
    emit typed(text);
}

void TypingField::keepSelectionAtEnd() {
    QTextCursor cursor = input_->textCursor();
    const int end = int(input_->toPlainText().size());
    if (!cursor.hasSelection() && cursor.position() == end) return;
    cursor.setPosition(end);
    input_->setTextCursor(cursor);
}

void TypingField::focusAtEnd() {
    input_->setFocus(Qt::OtherFocusReason);
    keepSelectionAtEnd();
}

int TypingField::heightForWidth(int width) const { return display_->heightAt(width); }

QSize TypingField::sizeHint() const { return {600, heightForWidth(600)}; }

void TypingField::resizeEvent(QResizeEvent*) {
    display_->setGeometry(rect());
    input_->setGeometry(rect());
}

bool TypingField::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == input_) emit focusChanged();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // A tap anywhere focuses the input at the end; the pointer never moves the caret.
        if (watched == input_->viewport()) {
            if (event->type() == QEvent::MouseButtonRelease) focusAtEnd();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        // One line of text like the passage: a line break would push the typed text off it.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == input_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tocko::ui
