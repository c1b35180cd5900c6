#pragma once
// The Output card of the Settings section: which device the key sounds play on ("System default"
// or a device by name, one marked "(not connected)" while it is absent), chosen from a menu, and
// the latency that output adds, so a user on a slow (for example Bluetooth) output sees why.

#include "app/ui/widgets/card.h"
#include "app/ui/widgets/row_menu.h"

#include <QList>
#include <QString>
#include <QStringList>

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
// "Latency: 11.6 ms buffer + sound server unknown", or with the server's share added up, or
// "Latency: unknown" while no output plays.
QString latencyText(const std::optional<OutputLatency>& latency);

class OutputCard : public Card {
    Q_OBJECT
public:
    explicit OutputCard(QWidget* parent = nullptr);
    TextButton* button() const { return button_; }
    QLabel* latency() const { return latency_; }
    void show(const QString& chosen, const QStringList& devices, const std::optional<OutputLatency>& latency);
    // The menu's entries as last shown.
    const QList<RowMenuEntry>& entries() const { return entries_; }

private:
    TextButton* button_;
    QLabel* latency_;
    QList<RowMenuEntry> entries_;
};

}  // namespace tocko::ui
