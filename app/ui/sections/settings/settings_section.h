#pragma once
// The Settings section: the heading and seven cards, in two columns (general, output, update and
// quiet at the left; vibration, mouse and pitch at the right) from a width of 700, one column
// below. Every switch and rail shows a field of the home state and changes it through the home state's
// operations; the section holds nothing of its own.

#include <QCoroTask>
#include "app/home/aspects.h"

#include <QWidget>

class QBoxLayout;

namespace tocko {
class TockoHomeState;
}

namespace tocko::ui {

class GeneralCard;
class OutputCard;
class QuietCard;
class RailCard;
class UpdateCard;

class SettingsSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSection(TockoHomeState& home, QWidget* parent = nullptr);

    // The aspects the section shows; the frame refreshes it when one of them changed.
    static constexpr Aspects kShows = Aspect::Capture | Aspect::Startup | Aspect::Feel | Aspect::Updates |
                                      Aspect::Vibration | Aspect::Controller | Aspect::Mouse | Aspect::Quiet |
                                      Aspect::Shortcut | Aspect::Output;

    void refresh();
    static bool twoColumns(int width) { return width >= 700; }
    bool showsTwoColumns() const { return twoColumns_; }
    // The columns follow the width given; the two-column arrangement never forces its own.
    QSize minimumSizeHint() const override;

    GeneralCard* general() const { return general_; }
    UpdateCard* update() const { return update_; }
    OutputCard* output() const { return output_; }
    RailCard* vibration() const { return vibration_; }
    RailCard* mouse() const { return mouse_; }
    RailCard* pitch() const { return pitch_; }
    QuietCard* quiet() const { return quiet_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void connectControls();
    void arrange(bool twoColumns);
    QCoro::Task<> pickQuietProgram();
    void chooseOutput();
    void chooseLatency();

    TockoHomeState& home_;
    GeneralCard* general_;
    UpdateCard* update_;
    OutputCard* output_;
    // Made before the right column's cards: the Tab order is the order of making.
    QuietCard* quiet_;
    RailCard* vibration_;
    RailCard* mouse_;
    RailCard* pitch_;
    QBoxLayout* columns_;
    QBoxLayout* left_;
    QBoxLayout* right_;
    bool twoColumns_ = true;
};

}  // namespace tocko::ui
