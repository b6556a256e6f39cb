#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// A keyed set of pictures of one size, as the tree, the toolbars and the
// panes look them up. Keys keep their spelling; a key is found regardless of
// letter case, as image list keys always were.
class ImageList {
public:
    explicit ImageList(QString name = {}) : name_(std::move(name)) {}

    const QString &Name() const { return name_; }

    void Add(const QString &key, const QIcon &icon);
    bool Contains(const QString &key) const;
    // The picture under the key; a key the list does not hold raises
    // "Element not found" (35601).
    QIcon Icon(const QString &key) const;
    QPixmap Picture(const QString &key, int size = 0) const;
    QStringList Keys() const { return order_; }
    int ImageSize() const { return size_; }
    void SetImageSize(int size) { size_ = size; }

private:
    QString name_;
    int size_ = 16;
    QHash<QString, QIcon> icons_;
    QStringList order_;
};
