// The hand-drawn controls by keyboard: a table of (control, key) and what it leads to, the focus
// outline each draws while it has the focus, and the row menu's entries chosen with Return.

#include "ui/ui_fixture.h"

#include "app/ui/frame/side_rail.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/control_geometry.h"
#include "app/ui/widgets/rail.h"
#include "app/ui/widgets/row_menu.h"
#include "app/ui/widgets/text_button.h"
#include "app/ui/widgets/tone_pad.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tocko::ui {
namespace {

using testing::accentPixelsAtEdge;

TEST(RailKeys, StepPageAndEnds) {
    const struct {
        int key;
        double from;
        std::optional<double> to;
    } cases[] = {
        {Qt::Key_Right, 0.50, 0.55}, {Qt::Key_Up, 0.50, 0.55},     {Qt::Key_Left, 0.50, 0.45},
        {Qt::Key_Down, 0.50, 0.45},  {Qt::Key_PageUp, 0.50, 0.75}, {Qt::Key_PageDown, 0.50, 0.25},
        {Qt::Key_PageUp, 0.90, 1.0}, {Qt::Key_PageDown, 0.1, 0.0}, {Qt::Key_Right, 1.0, 1.0},
        {Qt::Key_Left, 0.0, 0.0},    {Qt::Key_Home, 0.63, 0.0},    {Qt::Key_End, 0.12, 1.0},
        {Qt::Key_A, 0.5, std::nullopt}, {Qt::Key_Tab, 0.5, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> to = railKeyValue(c.key, c.from);
        ASSERT_EQ(to.has_value(), c.to.has_value()) << c.key;
        if (to) EXPECT_NEAR(*to, *c.to, 1e-12) << c.key << " from " << c.from;
    }
}

TEST(ToneKeys, OneGridStepAndNoFurtherThanTheGrid) {
    // A 200 x 160 pad: columns 18..180, rows 34..124.
    const struct {
        int key;
        QPointF from;
        std::optional<QPointF> to;
    } cases[] = {
        {Qt::Key_Right, {90, 70}, QPointF(108, 70)}, {Qt::Key_Left, {90, 70}, QPointF(72, 70)},
        {Qt::Key_Up, {90, 70}, QPointF(90, 52)},     {Qt::Key_Down, {90, 70}, QPointF(90, 88)},
        {Qt::Key_Right, {180, 70}, QPointF(180, 70)}, {Qt::Key_Left, {18, 70}, QPointF(18, 70)},
        {Qt::Key_Up, {90, 34}, QPointF(90, 34)},     {Qt::Key_Down, {90, 124}, QPointF(90, 124)},
        {Qt::Key_Space, {90, 70}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toneKeyPoint(c.key, c.from, 200, 160), c.to) << c.key << " from " << c.from.x() << "," << c.from.y();
    }
}

// Each control in a window of its own; `effect` reads what the key did.
struct KeyCase {
    const char* name;
    std::function<QWidget*(QWidget* parent, QStringList& effects)> make;
    int key;
    QString effect;  // empty: the key does nothing
};

TEST(ControlKeys, EachKeyHasItsEffect) {
    const auto rail = [](Qt::Orientation orientation, bool active) {
        return [orientation, active](QWidget* parent, QStringList& effects) -> QWidget* {
            auto* r = orientation == Qt::Horizontal
                          ? new TockoRail(orientation, RailView::line(14), "rail", "Pitch range", "music", parent)
                          : new TockoRail(orientation, RailView::volume(), "volume-control", "Volume", "volume-2", parent);
            r->setValue(0.5);
            r->setActive(active);
            QObject::connect(r, &TockoRail::changed, [&effects](double v) { effects << QString::number(v, 'f', 2); });
            QObject::connect(r, &TockoRail::changeEnded, [&effects] { effects << "end"; });
            return r;
        };
    };
    const auto horizontal = rail(Qt::Horizontal, true);
    const auto volume = rail(Qt::Vertical, true);
    const auto pad = [](QWidget* parent, QStringList& effects) -> QWidget* {
        auto* tone = new TonePad(parent);
        tone->setFixedSize(200, 160);
        tone->setTone(90.0 / 200, 70.0 / 160);
        QObject::connect(tone, &TonePad::changed, [&effects](double x, double y) {
            effects << QStringLiteral("%1,%2").arg(x * 200, 0, 'f', 0).arg(y * 160, 0, 'f', 0);
        });
        return tone;
    };
    const auto button = [](QWidget* parent, QStringList& effects) -> QWidget* {
        auto* b = new TextButton("check-now", "Check now", {}, TextButtonStyle::plain(), parent);
        QObject::connect(b, &QAbstractButton::clicked, [&effects] { effects << "clicked"; });
        return b;
    };
    const auto marker = [](QWidget* parent, QStringList& effects) -> QWidget* {
        auto* rail = new SideRail(parent);
        QObject::connect(rail, &SideRail::selected, [&effects](int i) { effects << QString::number(i); });
        return rail->marker(2);
    };
    const KeyCase cases[] = {
        {"rail right", horizontal, Qt::Key_Right, "0.55 end"},
        {"rail page down", horizontal, Qt::Key_PageDown, "0.25 end"},
        {"rail end", horizontal, Qt::Key_End, "1.00 end"},
        {"rail home", horizontal, Qt::Key_Home, "0.00 end"},
        {"inactive rail", rail(Qt::Horizontal, false), Qt::Key_Right, ""},
        {"inactive volume", rail(Qt::Vertical, false), Qt::Key_Up, ""},
        {"volume up", volume, Qt::Key_Up, "0.55 end"},
        {"volume page up", volume, Qt::Key_PageUp, "0.75 end"},
        {"volume letter", volume, Qt::Key_V, ""},
        {"pad right", pad, Qt::Key_Right, "108,70"},
        {"pad up", pad, Qt::Key_Up, "90,52"},
        {"button return", button, Qt::Key_Return, "clicked"},
        {"button enter", button, Qt::Key_Enter, "clicked"},
        {"button space", button, Qt::Key_Space, "clicked"},
        {"button letter", button, Qt::Key_C, ""},
        {"marker return", marker, Qt::Key_Return, "2"},
        {"marker space", marker, Qt::Key_Space, "2"},
    };
    for (const KeyCase& c : cases) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QStringList effects;
        QWidget* control = c.make(&window, effects);
        if (!control->parentWidget() || control->parentWidget() == &window) layout->addWidget(control);
        else layout->addWidget(control->parentWidget());
        window.resize(320, 240);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << c.name;
        control->setFocus(Qt::TabFocusReason);
        effects.clear();
        QTest::keyClick(control, static_cast<Qt::Key>(c.key));
        EXPECT_EQ(effects.join(' '), c.effect) << c.name;
    }
}

TEST(ControlKeys, FocusedControlsDrawTheOutline) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* rail = new TockoRail(Qt::Horizontal, RailView::line(14), "rail", "Vibration", "activity", &window);
    auto* volume = new TockoRail(Qt::Vertical, RailView::volume(), "volume-control", "Volume", "volume-2", &window);
    volume->setFixedSize(48, 160);
    auto* pad = new TonePad(&window);
    pad->setFixedSize(200, 160);
    auto* sideRail = new SideRail(&window);
    for (QWidget* w : {static_cast<QWidget*>(rail), static_cast<QWidget*>(volume), static_cast<QWidget*>(pad),
                       static_cast<QWidget*>(sideRail)})
        layout->addWidget(w);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QWidget* control : {static_cast<QWidget*>(rail), static_cast<QWidget*>(volume), static_cast<QWidget*>(pad),
                             static_cast<QWidget*>(sideRail->marker(1))}) {
        control->clearFocus();
        const int before = accentPixelsAtEdge(*control);
        testing::focusByKeyboard(*control);
        ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
        EXPECT_GT(accentPixelsAtEdge(*control), before + 20) << control->objectName().toStdString();
    }
}

QCoro::Task<> chooseInto(QWidget* anchor, QList<RowMenuEntry> entries, std::optional<QString>* chosen, bool* done) {
    *chosen = co_await RowMenu::choose(anchor, std::move(entries));
    *done = true;
}

TEST(RowMenuKeys, ReturnChoosesTheFocusedEntryAndEscapeGivesTheFocusBack) {
    const QList<RowMenuEntry> entries = {{"rename", "Rename", "pencil"}, {"delete", "Delete", "trash-2", true}};
    const struct {
        QList<int> keys;
        std::optional<QString> chosen;
    } cases[] = {
        {{Qt::Key_Return}, QStringLiteral("rename")},
        {{Qt::Key_Down, Qt::Key_Return}, QStringLiteral("delete")},
        {{Qt::Key_Down, Qt::Key_Space}, QStringLiteral("delete")},
        {{Qt::Key_Escape}, std::nullopt},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* mark = new TextButton("row-mark", "More", {}, TextButtonStyle::plain(), &window);
        layout->addWidget(mark);
        window.resize(320, 240);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        mark->setFocus();
        bool done = false;
        std::optional<QString> chosen;
        QCoro::Task<> task = chooseInto(mark, entries, &chosen, &done);
        RowMenu* menu = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = window.findChild<RowMenu*>()) && menu->isVisible(); }));
        for (int key : c.keys) QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(window.focusWidget(), mark) << "focus back on the mark";
    }
}

}  // namespace
}  // namespace tocko::ui
