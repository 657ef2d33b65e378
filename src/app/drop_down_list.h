#pragma once
#include <QComboBox>
#include <functional>

// A drop-down list that can fill its choices just before it opens.
class DropDownList : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> onDropDown;

    void showPopup() override {
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
};
