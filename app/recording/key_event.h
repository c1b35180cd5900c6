#pragma once
// The key events of a recording: which key went down or up, and when, in milliseconds from the
// recording's first sample. Stored beside a kept recording as a JSON array of
// {"key": "KeyQ", "down": true, "timeMs": 1500.0}, keys named as in pack manifests.

#include <QByteArray>
#include <QString>

#include <vector>

namespace tocko::recording {

struct KeyEvent {
    QString key;
    bool down = true;
    double timeMs = 0.0;

    bool operator==(const KeyEvent&) const = default;
};

// Throws PackImportException naming the first bad entry: not a JSON array, a member missing or of
// the wrong type, a key name no manifest knows, a time that is negative or not finite.
std::vector<KeyEvent> parseKeyEvents(const QByteArray& json);
QByteArray keyEventsJson(const std::vector<KeyEvent>& events);

}  // namespace tocko::recording
