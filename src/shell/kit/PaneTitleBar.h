#pragma once

#include <QLabel>
#include <QWidget>

// The title bar of a shell pane: an icon and a caption drawn twice, the
// second label a shadow one pixel behind the first. The labels are named
// labelName + "(0)" and "(1)".
class PaneTitleBar : public QWidget {
    Q_OBJECT
public:
    PaneTitleBar(QWidget *pane, const QString &objectName, const QString &labelName, const QString &caption);

    QLabel *Label(int index) const { return index == 0 ? caption_ : shadow_; }
    QLabel *Icon() const { return icon_; }

    static constexpr int Height = 44;

signals:
    void Resized();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *icon_;
    QLabel *caption_;
    QLabel *shadow_;
};

// What a simple pane shows under its title bar: the corner picture at the
// right edge and a description beside it, named "imgCorner" and
// "lblDescription".
class PaneBody {
public:
    explicit PaneBody(QWidget *pane);

    QLabel *Corner() const { return corner_; }
    QLabel *Description() const { return description_; }

    // Places both for the pane's width; the description is given its height.
    void LayOut(int paneWidth, int descriptionHeight);

private:
    QLabel *corner_;
    QLabel *description_;
};
