#pragma once

#include <QComboBox>
#include <functional>

// A drop-down whose list opens at least as wide as its longest entry, so a
// box sized to its cell or its form never cuts an entry short. An owner may
// read the entries again just before the list shows.
class DropDownBox : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownBox(QWidget *parent = nullptr, std::function<void()> beforeList = {});

    void showPopup() override;

private:
    std::function<void()> beforeList_;
};
