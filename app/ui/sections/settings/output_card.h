#pragma once
// The Output card of the Settings section: which device the key sounds play on ("System default"
// or a device by name, one marked "(not connected)" while it is absent), chosen from a menu; the
// "Audio latency" choice (Lowest, Balanced, Safe); and the latency a key meets on its way out, the
// program's part and the sound server's, measured again every second while the card is on screen,
// with a plain word when the output is a Bluetooth device, whose link adds far more.

#include "app/ui/widgets/card.h"
#include "app/ui/widgets/row_menu.h"
#include "audio/latency_choice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

class QLabel;

namespace tocko {
struct OutputLatency;
}

namespace tocko::ui {

class TextButton;

// What the output button reads: "System default", the chosen name, or "<name> (not connected)".
QString outputLabel(const QString& chosen, bool present);
// The menu: "System default", then every listed device, then an absent choice, marked.
QList<RowMenuEntry> outputEntries(const QString& chosen, const QStringList& devices);
// "Latency: 8.4 ms (TockoTap 2.1 ms + sound server 6.3 ms: 5.2 ms stream buffer, 1.1 ms output)",
// the program's part "up to" one period before a key has been measured, the device buffer in
// place of the server off one, or "Latency: unknown" while no output plays.
QString latencyText(const std::optional<OutputLatency>& latency);
// "Lowest", "Balanced", "Safe".
QString latencyChoiceLabel(audio::LatencyChoice choice);
// The three choices with what each may add at most, the current one marked.
QList<RowMenuEntry> latencyChoiceEntries(audio::LatencyChoice current);
inline const QString kBluetoothLatencyText =
    QStringLiteral("Bluetooth output adds about 150 ms that no program can remove.");

class OutputCard : public Card {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 1000;

    explicit OutputCard(QWidget* parent = nullptr);
    TextButton* button() const { return button_; }
    TextButton* latencyButton() const { return latencyButton_; }
    QLabel* latency() const { return latency_; }
    QLabel* bluetooth() const { return bluetooth_; }
    void show(const QString& chosen, const QStringList& devices, audio::LatencyChoice choice,
              const std::optional<OutputLatency>& latency);
    // The menu's entries as last shown.
    const QList<RowMenuEntry>& entries() const { return entries_; }

signals:
    // The card came on screen (true) or left it: the figures are worth measuring only meanwhile.
    void measuringChanged(bool on);
    // Every kRefreshMs while on screen.
    void refreshWanted();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TextButton* button_;
    TextButton* latencyButton_;
    QLabel* latency_;
    QLabel* bluetooth_;
    QTimer refresh_;
    QList<RowMenuEntry> entries_;
};

}  // namespace tocko::ui
