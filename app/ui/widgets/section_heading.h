#pragma once
// The heading of a section and the line below it, centred, as every section opens.

#include <QWidget>

class QLabel;

namespace tocko::ui {

class SectionHeading : public QWidget {
    Q_OBJECT
public:
    SectionHeading(const QString& heading, const QString& line, QWidget* parent = nullptr);
};

}  // namespace tocko::ui
