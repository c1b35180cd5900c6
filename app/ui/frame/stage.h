#pragma once
// One page of the pager: a vertically scrolling area whose content is at least the viewport tall
// and centred both ways, at most 1180 wide (620 when compact).

#include <QScrollArea>

namespace tocko::ui {

class Stage : public QScrollArea {
    Q_OBJECT
public:
    Stage(QWidget* content, QWidget* parent = nullptr);
    void setCompact(bool compact);
    QWidget* content() const { return content_; }
    static int maximumContentWidth(bool compact) { return compact ? 620 : 1180; }

private:
    QWidget* content_;
    int contentMaximum_;  // the section's own limit, below the stage's
};

}  // namespace tocko::ui
